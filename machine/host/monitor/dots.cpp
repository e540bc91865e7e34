#include "machine/host/monitor/dots.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vokri {

bool cell_inked(const Pc& pc, int row, int column) {
  const uint8_t background = pc.cell(row, column).attribute >> 4 & 0x07;
  const int top = row * pc.cell_height();
  for (int y = top; y < top + pc.cell_height(); ++y) {
    const std::array<uint8_t, 4> planes = pc.scan_bytes(column, y);
    if (pc.config().palmtop) {
      // Its pixels are 0 or 15: only a black background can be blank.
      if (background != 0 || planes[0] != 0) return true;
      continue;
    }
    for (size_t p = 0; p < planes.size(); ++p)
      if (planes[p] != ((background >> p) & 1 ? 0xFF : 0x00)) return true;
  }
  return false;
}

DotScreen::DotScreen(const Pc& pc)
    : byte_columns(pc.columns()),
      height(pc.pixel_height()),
      bytes(static_cast<size_t>(byte_columns) * static_cast<size_t>(height)),
      reverse_bytes(bytes.size()),
      reversed_cells(static_cast<size_t>(pc.rows()) * static_cast<size_t>(byte_columns), 0),
      cell_height(pc.cell_height()),
      rows_(pc.rows()) {}

namespace {

// Bit c % 64 of bits[c / 64] set where byte c is set in any of `count`
// lines from `first`, `stride` apart, for the first `columns` bytes of each.
void any_set(const uint8_t* first, size_t stride, size_t count, size_t columns, uint64_t* bits) {
  for (size_t word = 0; word * 64 < columns; ++word) bits[word] = 0;
  size_t done = 0;
#if defined(__SSE2__)
  auto load = [&](const uint8_t* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  };
  const __m128i zero = _mm_setzero_si128();
  auto set = [&](__m128i v) {
    return static_cast<uint64_t>(
        ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero))) & 0xFFFFu);
  };
  for (; done + 64 <= columns; done += 64) {
    __m128i a = zero, b = zero, c = zero, d = zero;
    const uint8_t* at = first + done;
    for (size_t line = 0; line < count; ++line, at += stride) {
      a = _mm_or_si128(a, load(at));
      b = _mm_or_si128(b, load(at + 16));
      c = _mm_or_si128(c, load(at + 32));
      d = _mm_or_si128(d, load(at + 48));
    }
    bits[done / 64] = set(a) | set(b) << 16 | set(c) << 32 | set(d) << 48;
  }
  for (; done + 16 <= columns; done += 16) {
    __m128i a = zero;
    const uint8_t* at = first + done;
    for (size_t line = 0; line < count; ++line, at += stride) a = _mm_or_si128(a, load(at));
    bits[done / 64] |= set(a) << (done % 64);
  }
#endif
  for (; done < columns; ++done) {
    const uint8_t* at = first + done;
    uint8_t any = 0;
    for (size_t line = 0; line < count; ++line, at += stride) any |= *at;
    bits[done / 64] |= uint64_t{any != 0} << (done % 64);
  }
}

// Per-cell bits to per-pair ones: a pair has a bit if either of its cells
// does, and none starts on the last column.
void to_pairs(uint64_t* bits, size_t words, size_t columns) {
  for (size_t w = 0; w < words; ++w)
    bits[w] = bits[w] | bits[w] >> 1 | (w + 1 < words ? bits[w + 1] << 63 : 0);
  bits[(columns - 1) / 64] &= (uint64_t{1} << ((columns - 1) % 64)) - 1;
}

}  // namespace

// Reverse-video dots are read only for a row with a reverse-video cell:
// elsewhere they are the plain ones.
void DotScreen::pair_row(int top, PairRow& row) const {
  const auto columns = static_cast<size_t>(byte_columns);
  const size_t words = (columns + 63) / 64;
  row.top = top;
  row.first_row = 0;
  row.last_row = -1;
  row.dotted.resize(words);
  row.reversed.resize(words);
  row.shown.resize(words);
  const int lines = std::min(16, height - top);
  if (lines <= 0 || words == 0) {
    for (auto* bits : {&row.dotted, &row.reversed, &row.shown})
      std::fill(bits->begin(), bits->end(), 0);
    return;
  }
  // Lines below the last cell row are never read: blank in both.
  row.first_row = top / cell_height;
  row.last_row = std::min((top + lines - 1) / cell_height, rows_ - 1);
  const size_t start = static_cast<size_t>(top) * columns;
  const auto line_count = static_cast<size_t>(lines);
  uint64_t* dotted = row.dotted.data();
  uint64_t* reversed = row.reversed.data();
  uint64_t* reverse_dots = row.shown.data();  // until the end
  any_set(bytes.data() + start, columns, line_count, columns, dotted);
  any_set(reversed_cells.data() + static_cast<size_t>(row.first_row) * columns, columns,
          static_cast<size_t>(row.last_row - row.first_row + 1), columns, reversed);
  bool any_reversed = false;
  for (size_t w = 0; w < words; ++w) any_reversed |= reversed[w] != 0;
  to_pairs(dotted, words, columns);
  if (any_reversed) {
    // Per cell row the lines cross, a reversed cell's own reverse-video
    // dots, any other's plain ones.
    for (size_t w = 0; w < words; ++w) reverse_dots[w] = 0;
    row.work.resize(3 * words);
    uint64_t* cells = row.work.data();
    uint64_t* plain = cells + words;
    uint64_t* reverse = plain + words;
    for (int r = row.first_row; r <= row.last_row; ++r) {
      const int from = std::max(top, r * cell_height);
      const int to = std::min(top + lines, (r + 1) * cell_height);
      const auto count = static_cast<size_t>(to - from);
      const size_t at = static_cast<size_t>(from) * columns;
      any_set(reversed_cells.data() + static_cast<size_t>(r) * columns, columns, 1, columns, cells);
      any_set(bytes.data() + at, columns, count, columns, plain);
      any_set(reverse_bytes.data() + at, columns, count, columns, reverse);
      for (size_t w = 0; w < words; ++w)
        reverse_dots[w] |= (reverse[w] & cells[w]) | (plain[w] & ~cells[w]);
    }
    to_pairs(reverse_dots, words, columns);
    to_pairs(reversed, words, columns);
    for (size_t w = 0; w < words; ++w) reversed[w] &= reverse_dots[w];
  }
  for (size_t w = 0; w < words; ++w) row.shown[w] = dotted[w] | reversed[w];
}

namespace {

// Sixteen offsets at a time: the span's buffers are padded to them.
constexpr size_t kGroup = 16;
size_t padded(size_t count) { return (count + kGroup - 1) / kGroup * kGroup; }

// A colour's four plane bytes, plane 0 first.
constexpr auto kPlaneBytes = [] {
  std::array<std::array<uint8_t, 4>, 16> bytes{};
  for (size_t colour = 0; colour < bytes.size(); ++colour)
    for (size_t p = 0; p < 4; ++p) bytes[colour][p] = (colour >> p) & 1 ? 0xFF : 0x00;
  return bytes;
}();

bool blank_reversed(const Cell& cell) { return (cell.attribute & 0x70) != 0 && cell.byte == ' '; }

// What a group of cells asks of its pixels: per offset the plane bytes of
// its background, and 1 where it is a blank reverse-video cell (0 past
// the cells kept).
struct GroupCells {
  alignas(16) std::array<uint8_t, 4 * kGroup> background{};
  alignas(16) std::array<uint8_t, kGroup> reversed{};
  bool coloured = false;  // some background is not black
  bool any_reversed = false;
};

// Each byte of six words over sixteen cells: the background bits of a
// cell's attribute, none of its character or part.
constexpr std::array<uint64_t, 6> background_masks() {
  std::array<uint64_t, 6> masks{};
  for (int i = 1; i < 48; i += 3)
    masks[static_cast<size_t>(i / 8)] |= uint64_t{0x70} << (8 * (i % 8));
  return masks;
}

// Most groups are sixteen cells on black, and none of them reversed: the
// group is found so with one test of their attributes together.
void group_cells(const Cell* cells, size_t kept, GroupCells& group) {
  if (kept == kGroup && std::endian::native == std::endian::little) {
    static_assert(sizeof(Cell) == 3);
    constexpr std::array<uint64_t, 6> masks = background_masks();
    uint64_t words[6];
    std::memcpy(words, cells, sizeof words);
    uint64_t backgrounds = 0;
    for (size_t k = 0; k < masks.size(); ++k) backgrounds |= words[k] & masks[k];
    if (backgrounds == 0) return;
  }
  for (size_t j = 0; j < kept; ++j) {
    const uint8_t background = cells[j].attribute >> 4 & 0x07;
    std::memcpy(&group.background[4 * j], kPlaneBytes[background].data(), 4);
    group.reversed[j] = blank_reversed(cells[j]);
    group.coloured |= background != 0;
    group.any_reversed |= group.reversed[j] != 0;
  }
}

// Where a group's results go: line l's dots to dots + l * stride, its
// reverse-video dots to reverse + l * stride, and per offset 1 where the
// cell shows anything besides its background.
struct GroupOut {
  uint8_t* dots;
  uint8_t* reverse;
  size_t stride;
  std::array<uint8_t, kGroup> inked;
};

// The group's `lines` scan lines offset by offset (line l's plane bytes
// from in[l] + at, four an offset). A glyph dot is a pixel of colour 15,
// set in all four planes (on the palmtop, whose pixels are 0 or 15, plane
// 0's bytes are the dots and only a black background can be blank); a
// blank reverse-video cell's dots are its black pixels.
void combine_plain(const uint8_t* const* in, size_t lines, size_t at, const GroupCells& group,
                   bool palmtop, GroupOut& out) {
  for (size_t j = 0; j < kGroup; ++j) {
    uint32_t differs = 0;
    for (size_t line = 0; line < lines; ++line) {
      const uint8_t* b = in[line] + at + 4 * j;
      const uint8_t dot = palmtop ? b[0] : b[0] & b[1] & b[2] & b[3];
      const uint8_t black = static_cast<uint8_t>(palmtop ? ~b[0] : ~(b[0] | b[1] | b[2] | b[3]));
      out.dots[line * out.stride + j] = dot;
      if (group.reversed[j]) out.reverse[line * out.stride + j] = black;
      for (size_t p = 0; p < (palmtop ? 1 : 4); ++p) differs |= b[p] ^ group.background[4 * j + p];
    }
    const uint8_t* background = &group.background[4 * j];
    out.inked[j] =
        differs != 0 || (palmtop && (background[0] | background[1] | background[2]) != 0);
  }
}

#if defined(__SSE2__)

// Per four-byte lane of v0..v3 (sixteen offsets' plane bytes), its bytes
// ANDed: the sixteen results in order. A shift brings each byte's partner
// beside it and zeros the other half, so two registers' halves merge by
// an OR, twice; the merged lanes hold four offsets each, a transpose apart.
__m128i and_planes(__m128i v0, __m128i v1, __m128i v2, __m128i v3) {
  auto words = [](__m128i low, __m128i high) {
    return _mm_or_si128(_mm_and_si128(low, _mm_srli_epi16(low, 8)),
                        _mm_and_si128(high, _mm_slli_epi16(high, 8)));
  };
  const __m128i first = words(v0, v1), second = words(v2, v3);
  const __m128i lanes = _mm_or_si128(_mm_and_si128(first, _mm_srli_epi32(first, 16)),
                                     _mm_and_si128(second, _mm_slli_epi32(second, 16)));
  const __m128i half = _mm_unpacklo_epi8(lanes, _mm_shuffle_epi32(lanes, 0x4E));
  return _mm_unpacklo_epi8(half, _mm_shuffle_epi32(half, 0x4E));
}

// combine_plain on VGA, all the group's offsets a line at a time (with no
// reverse-video dots written where no cell is reversed). The
// differences from the backgrounds come first: about half the groups show
// only their backgrounds, and those have no dots in either set (no
// background is colour 15, nor black where a cell is reversed).
template <bool kColoured, bool kReversed>
[[gnu::noinline]] void combine_group(const uint8_t* const* in, size_t lines, size_t at,
                                     const GroupCells& group, GroupOut& out) {
  const __m128i zero = _mm_setzero_si128();
  __m128i background[4], differs[4];
  for (size_t k = 0; k < 4; ++k) {
    background[k] =
        kColoured ? _mm_load_si128(reinterpret_cast<const __m128i*>(&group.background[16 * k]))
                  : zero;
    differs[k] = zero;
  }
  for (size_t line = 0; line < lines; ++line) {
    const auto* words = reinterpret_cast<const __m128i*>(in[line] + at);
    for (size_t k = 0; k < 4; ++k) {
      const __m128i v = _mm_loadu_si128(words + k);
      differs[k] = _mm_or_si128(differs[k], kColoured ? _mm_xor_si128(v, background[k]) : v);
    }
  }
  for (size_t k = 0; k < 4; ++k) differs[k] = _mm_cmpeq_epi32(differs[k], zero);
  const __m128i blank = _mm_packs_epi16(_mm_packs_epi32(differs[0], differs[1]),
                                        _mm_packs_epi32(differs[2], differs[3]));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out.inked.data()),
                   _mm_add_epi8(blank, _mm_set1_epi8(1)));
  uint8_t* dots = out.dots;
  uint8_t* reverse = out.reverse;
  const size_t stride = out.stride;
  if (_mm_movemask_epi8(blank) == 0xFFFF) {
    for (size_t line = 0; line < lines; ++line, dots += stride, reverse += stride) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dots), zero);
      if (kReversed) _mm_storeu_si128(reinterpret_cast<__m128i*>(reverse), zero);
    }
    return;
  }
  const __m128i reversed =
      _mm_sub_epi8(zero, _mm_load_si128(reinterpret_cast<const __m128i*>(group.reversed.data())));
#pragma GCC unroll 2
  for (size_t line = 0; line < lines; ++line, dots += stride, reverse += stride) {
    const auto* words = reinterpret_cast<const __m128i*>(in[line] + at);
    __m128i v[4];
    for (size_t k = 0; k < 4; ++k) v[k] = _mm_loadu_si128(words + k);
    __m128i line_dots = and_planes(v[0], v[1], v[2], v[3]);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dots), line_dots);
    if (kReversed) {
      // Black where no plane is set.
      const __m128i ones = _mm_set1_epi8(-1);
      const __m128i black = and_planes(_mm_xor_si128(v[0], ones), _mm_xor_si128(v[1], ones),
                                       _mm_xor_si128(v[2], ones), _mm_xor_si128(v[3], ones));
      line_dots =
          _mm_or_si128(_mm_and_si128(black, reversed), _mm_andnot_si128(reversed, line_dots));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(reverse), line_dots);
    }
  }
}

#endif

void combine(const uint8_t* const* in, size_t lines, size_t at, const GroupCells& group,
             bool palmtop, GroupOut& out) {
#if defined(__SSE2__)
  if (!palmtop) {
    // A blank reverse-video cell has a background besides black.
    if (group.any_reversed) {
      combine_group<true, true>(in, lines, at, group, out);
    } else if (group.coloured) {
      combine_group<true, false>(in, lines, at, group, out);
    } else {
      combine_group<false, false>(in, lines, at, group, out);
    }
    return;
  }
#endif
  combine_plain(in, lines, at, group, palmtop, out);
}

}  // namespace

// The whole span between the first and the last cell is read, sixteen
// cells through all their lines at a time, and only the cells asked for
// are kept: a group of them all goes straight to the dots, others by way
// of a group's own lines.
void DotScreen::read_cells(const Pc& pc, int row, const std::vector<int>& columns, uint8_t* inked) {
  if (columns.empty()) return;
  const int first = columns.front();
  const auto count = static_cast<size_t>(columns.back() - first + 1);
  const bool palmtop = pc.config().palmtop;
  const auto lines = static_cast<size_t>(pc.cell_height());
  const int top = row * pc.cell_height();
  // Read in place where a line's groups don't wrap.
  line_words_.resize(lines);
  offsets_.resize(lines * 4 * padded(count));
  pc.scan_line_words(top, static_cast<int>(lines), first, static_cast<int>(padded(count)),
                     line_words_.data());
  for (size_t line = 0; line < lines; ++line) {
    if (line_words_[line]) continue;
    uint8_t* copy = &offsets_[line * 4 * padded(count)];
    pc.scan_line_offsets(top + static_cast<int>(line), first, static_cast<int>(count), copy);
    line_words_[line] = copy;
  }
  const auto width = static_cast<size_t>(byte_columns);
  const auto start = static_cast<size_t>(first);
  const Cell* cells = pc.row_cells(row) + first;
  uint8_t* dots = &bytes[static_cast<size_t>(top) * width + start];
  uint8_t* reverse_dots = &reverse_bytes[static_cast<size_t>(top) * width + start];
  uint8_t* reversed_row = &reversed_cells[static_cast<size_t>(row) * width + start];
  inked += first;
  const bool whole = columns.size() == count;
  group_lines_.resize(2 * lines * kGroup);
  auto asked = columns.begin();
  for (size_t i = 0; i < count; i += kGroup) {
    const size_t kept = std::min(kGroup, count - i);
    GroupCells group;
    group_cells(cells + i, kept, group);
    const bool direct = whole && kept == kGroup;
    GroupOut out =
        direct ? GroupOut{dots + i, reverse_dots + i, width, {}}
               : GroupOut{group_lines_.data(), group_lines_.data() + lines * kGroup, kGroup, {}};
    combine(line_words_.data(), lines, 4 * i, group, palmtop, out);
    if (whole) {
      if (direct) {
        std::memcpy(inked + i, out.inked.data(), kGroup);
        std::memcpy(reversed_row + i, group.reversed.data(), kGroup);
        continue;
      }
      std::memcpy(inked + i, out.inked.data(), kept);
      std::memcpy(reversed_row + i, group.reversed.data(), kept);
      for (size_t line = 0; line < lines; ++line)
        std::memcpy(dots + line * width + i, out.dots + line * kGroup, kept);
      if (group.any_reversed)
        for (size_t line = 0; line < lines; ++line)
          std::memcpy(reverse_dots + line * width + i, out.reverse + line * kGroup, kept);
      continue;
    }
    for (; asked != columns.end() && static_cast<size_t>(*asked - first) < i + kept; ++asked) {
      const size_t j = static_cast<size_t>(*asked - first) - i;
      inked[i + j] = out.inked[j];
      reversed_row[i + j] = group.reversed[j];
      for (size_t line = 0; line < lines; ++line)
        dots[line * width + i + j] = out.dots[line * kGroup + j];
      if (group.reversed[j])
        for (size_t line = 0; line < lines; ++line)
          reverse_dots[line * width + i + j] = out.reverse[line * kGroup + j];
    }
  }
}

// A line's reversed cells take their bytes from reverse_bytes: a mask of
// the row word's bytes that do.
Glyph DotScreen::reverse_pair_at(int column, int top) const {
  const Glyph plain = pair_in(bytes, column, top);
  const Glyph reverse = pair_in(reverse_bytes, column, top);
  Glyph bitmap = plain;
  const auto width = static_cast<size_t>(byte_columns);
  const int lines = std::min({16, height - top, rows_ * cell_height - top});
  for (int line = 0; line < lines; ++line) {
    const auto cell =
        static_cast<size_t>((top + line) / cell_height) * width + static_cast<size_t>(column);
    const auto mask = static_cast<uint16_t>((reversed_cells[cell] ? 0x00FF : 0) |
                                            (reversed_cells[cell + 1] ? 0xFF00 : 0));
    const auto at = static_cast<size_t>(line);
    bitmap[at] = static_cast<uint16_t>((reverse[at] & mask) | (plain[at] & ~mask));
  }
  return bitmap;
}

// A row word is its two bytes as they lie, read as one on a little-endian
// machine.
Glyph DotScreen::pair_in(const std::vector<uint8_t>& dots, int column, int top) const {
  Glyph bitmap{};
  const int lines = std::min(16, height - top);
  const uint8_t* at = dots.data() + static_cast<size_t>(top) * static_cast<size_t>(byte_columns) +
                      static_cast<size_t>(column);
  if (lines == 16 && std::endian::native == std::endian::little) {
    // A whole pair: four lines a step, laid out in full.
    const auto pitch = static_cast<size_t>(byte_columns);
    for (size_t line = 0; line < 16; line += 4, at += 4 * pitch) {
      std::memcpy(&bitmap[line], at, sizeof(uint16_t));
      std::memcpy(&bitmap[line + 1], at + pitch, sizeof(uint16_t));
      std::memcpy(&bitmap[line + 2], at + 2 * pitch, sizeof(uint16_t));
      std::memcpy(&bitmap[line + 3], at + 3 * pitch, sizeof(uint16_t));
    }
    return bitmap;
  }
  for (int line = 0; line < lines; ++line, at += byte_columns) {
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&bitmap[static_cast<size_t>(line)], at, sizeof(uint16_t));
    } else {
      bitmap[static_cast<size_t>(line)] = static_cast<uint16_t>(at[0] | at[1] << 8);
    }
  }
  return bitmap;
}

}  // namespace vokri
