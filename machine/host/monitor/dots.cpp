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

// acc[i] |= in[i], many at a time.
void or_into(uint8_t* acc, const uint8_t* in, size_t count) {
  size_t i = 0;
#if defined(__SSE2__)
  for (; i + 16 <= count; i += 16) {
    auto* a = reinterpret_cast<__m128i*>(acc + i);
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    _mm_storeu_si128(a, _mm_or_si128(_mm_loadu_si128(a), b));
  }
#endif
  for (; i + 8 <= count; i += 8) {
    uint64_t a, b;
    std::memcpy(&a, acc + i, 8);
    std::memcpy(&b, in + i, 8);
    a |= b;
    std::memcpy(acc + i, &a, 8);
  }
  for (; i < count; ++i) acc[i] |= in[i];
}

// blank[c] = 1 where used[c] and used[c + 1] are both clear.
void blank_pairs(const uint8_t* used, size_t count, uint8_t* blank) {
  size_t c = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi8(1);
  for (; c + 16 <= count; c += 16) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(used + c));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(used + c + 1));
    const __m128i none = _mm_cmpeq_epi8(_mm_or_si128(here, next), zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(blank + c), _mm_and_si128(none, one));
  }
#endif
  for (; c < count; ++c) blank[c] = (used[c] | used[c + 1]) == 0;
}

}  // namespace

void DotScreen::pair_row(int top, PairRow& row) const {
  const auto columns = static_cast<size_t>(byte_columns);
  row.top = top;
  row.first_row = 0;
  row.last_row = -1;
  row.blank.resize(columns);
  // One past the last column too, for blank_pairs' look at the next.
  row.used.assign(columns + 16, 0);
  const int lines = std::min(16, height - top);
  if (lines > 0) {
    const uint8_t* at = bytes.data() + static_cast<size_t>(top) * columns;
    for (int line = 0; line < lines; ++line, at += columns) or_into(row.used.data(), at, columns);
    // Lines below the last cell row are never read: blank in both.
    row.first_row = top / cell_height;
    row.last_row = std::min((top + lines - 1) / cell_height, rows_ - 1);
    for (int r = row.first_row; r <= row.last_row; ++r)
      or_into(row.used.data(), &reversed_cells[static_cast<size_t>(r) * columns], columns);
  }
  blank_pairs(row.used.data(), columns, row.blank.data());
  if (columns > 0) row.blank[columns - 1] = 1;
}

namespace {

// Whole groups of sixteen offsets: the span's buffers are padded to them.
constexpr size_t kGroup = 16;
size_t padded(size_t count) { return (count + kGroup - 1) / kGroup * kGroup; }

// A colour's four plane bytes, plane 0 first.
constexpr auto kPlaneBytes = [] {
  std::array<std::array<uint8_t, 4>, 16> bytes{};
  for (size_t colour = 0; colour < bytes.size(); ++colour)
    for (size_t p = 0; p < 4; ++p) bytes[colour][p] = (colour >> p) & 1 ? 0xFF : 0x00;
  return bytes;
}();

// Where a row's dots go: line l's to dots + l * stride, and to reverse
// + l * stride as well unless that is null.
struct DotsOut {
  uint8_t* dots;
  uint8_t* reverse;
  size_t stride;
};

void store_dot(const DotsOut& out, size_t line, size_t at, uint8_t dot) {
  out.dots[line * out.stride + at] = dot;
  if (out.reverse) out.reverse[line * out.stride + at] = dot;
}

// The dots of `lines` scan lines of `count` offsets each (line l's plane
// bytes from in[l], four an offset) into `out`, and per offset the plane
// bytes of all the lines ANDed into `all` and ORed into `any`: a dot is one
// of colour 15, set in all four planes. Sixteen offsets at a time, through
// all the lines, so that what is gathered stays in registers.
void combine_planes(const uint8_t* const* in, size_t lines, size_t count, const DotsOut& out,
                    uint8_t* all, uint8_t* any) {
#if defined(__SSE2__)
  const __m128i low_byte = _mm_set1_epi32(0xFF);
  for (size_t i = 0; i < count; i += kGroup) {
    const size_t at = 4 * i;
    __m128i ands[4], ors[4];
    for (size_t k = 0; k < 4; ++k) {
      ands[k] = _mm_set1_epi32(-1);
      ors[k] = _mm_setzero_si128();
    }
    const size_t kept = std::min(kGroup, count - i);
    for (size_t line = 0; line < lines; ++line) {
      __m128i dots[4];
      for (size_t k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in[line] + at + 16 * k));
        ands[k] = _mm_and_si128(ands[k], v);
        ors[k] = _mm_or_si128(ors[k], v);
        // Four offsets: their dots in the low byte of each lane.
        __m128i planes = _mm_and_si128(v, _mm_srli_epi32(v, 8));
        planes = _mm_and_si128(planes, _mm_srli_epi32(planes, 16));
        dots[k] = _mm_and_si128(planes, low_byte);
      }
      const __m128i packed =
          _mm_packus_epi16(_mm_packs_epi32(dots[0], dots[1]), _mm_packs_epi32(dots[2], dots[3]));
      if (kept == kGroup) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out.dots + line * out.stride + i), packed);
        if (out.reverse)
          _mm_storeu_si128(reinterpret_cast<__m128i*>(out.reverse + line * out.stride + i), packed);
      } else {
        alignas(16) uint8_t group[kGroup];
        _mm_store_si128(reinterpret_cast<__m128i*>(group), packed);
        for (size_t j = 0; j < kept; ++j) store_dot(out, line, i + j, group[j]);
      }
    }
    for (size_t k = 0; k < 4; ++k) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(all + at + 16 * k), ands[k]);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(any + at + 16 * k), ors[k]);
    }
  }
#else
  std::fill_n(all, 4 * count, uint8_t{0xFF});
  std::fill_n(any, 4 * count, uint8_t{0});
  for (size_t line = 0; line < lines; ++line) {
    for (size_t i = 0; i < count; ++i) {
      const uint8_t* b = in[line] + 4 * i;
      store_dot(out, line, i, b[0] & b[1] & b[2] & b[3]);
      for (size_t p = 0; p < 4; ++p) {
        all[4 * i + p] &= b[p];
        any[4 * i + p] |= b[p];
      }
    }
  }
#endif
}

// The palmtop's pixels are 0 or 15: plane 0's bytes are the dots.
void combine_palmtop(const uint8_t* const* in, size_t lines, size_t count, const DotsOut& out,
                     uint8_t* any) {
  std::fill_n(any, 4 * count, uint8_t{0});
  for (size_t line = 0; line < lines; ++line) {
    for (size_t i = 0; i < count; ++i) {
      store_dot(out, line, i, in[line][4 * i]);
      any[4 * i] |= in[line][4 * i];
    }
  }
}

// A plane byte of the background's colour is all set or all clear: the
// cell shows only its background where all of its lines' bytes are set in
// the set planes, and none are in the clear ones.
bool differs_from(uint8_t background, const uint8_t* all, const uint8_t* any) {
  uint32_t set, ands, ors;
  std::memcpy(&set, kPlaneBytes[background].data(), 4);
  std::memcpy(&ands, all, 4);
  std::memcpy(&ors, any, 4);
  return ((set & ~ands) | (~set & ors)) != 0;
}

}  // namespace

// The whole span between the first and the last cell is read, and only
// the cells asked for are kept; what differs from the background is told
// per cell once all its lines are read.
void DotScreen::read_cells(const Pc& pc, int row, const std::vector<int>& columns, uint8_t* inked) {
  if (columns.empty()) return;
  const int first = columns.front();
  const auto count = static_cast<size_t>(columns.back() - first + 1);
  const bool palmtop = pc.config().palmtop;
  const auto lines = static_cast<size_t>(pc.cell_height());
  const Cell* cells = pc.row_cells(row);
  reversed_.clear();
  uint8_t* reversed_row = &reversed_cells[static_cast<size_t>(row * byte_columns)];
  for (int column : columns) {
    const bool reversed = (cells[column].attribute & 0x70) != 0 && cells[column].byte == ' ';
    if (reversed) reversed_.push_back(static_cast<size_t>(column - first));
    reversed_row[column] = reversed;
  }
  const int top = row * pc.cell_height();
  // Read in place where a line's groups don't wrap.
  line_words_.resize(lines);
  offsets_.resize(lines * 4 * padded(count));
  for (size_t line = 0; line < lines; ++line) {
    const int y = top + static_cast<int>(line);
    const uint8_t* in = pc.scan_line_words(y, first, static_cast<int>(padded(count)));
    if (!in) {
      uint8_t* copy = &offsets_[line * 4 * padded(count)];
      pc.scan_line_offsets(y, first, static_cast<int>(count), copy);
      in = copy;
    }
    line_words_[line] = in;
  }
  const auto width = static_cast<size_t>(byte_columns);
  uint8_t* dots = &bytes[static_cast<size_t>(top) * width + static_cast<size_t>(first)];
  uint8_t* reverse_dots = dots - bytes.data() + reverse_bytes.data();
  // A whole span goes straight to the dots; the cells of one with gaps
  // are picked from its lines.
  const bool whole = columns.size() == count;
  if (!whole) line_dots_.resize(lines * padded(count));
  const DotsOut out = whole ? DotsOut{dots, reverse_dots, width}
                            : DotsOut{line_dots_.data(), nullptr, padded(count)};
  all_.resize(4 * padded(count));
  any_.resize(4 * padded(count));
  if (palmtop) {
    combine_palmtop(line_words_.data(), lines, count, out, any_.data());
  } else {
    combine_planes(line_words_.data(), lines, count, out, all_.data(), any_.data());
  }
  for (size_t line = 0; line < lines; ++line) {
    uint8_t* line_out = dots + line * width;
    uint8_t* reverse_out = reverse_dots + line * width;
    if (!whole) {
      for (int column : columns) {
        const auto at = static_cast<size_t>(column - first);
        line_out[at] = reverse_out[at] = line_dots_[line * padded(count) + at];
      }
    }
    for (size_t at : reversed_) {
      const uint8_t* b = line_words_[line] + 4 * at;
      reverse_out[at] = static_cast<uint8_t>(palmtop ? ~b[0] : ~(b[0] | b[1] | b[2] | b[3]));
    }
  }
  for (int column : columns) {
    const uint8_t background = cells[column].attribute >> 4 & 0x07;
    const auto at = 4 * static_cast<size_t>(column - first);
    // Its pixels are 0 or 15: only a black background can be blank.
    inked[column] =
        palmtop ? background != 0 || any_[at] != 0 : differs_from(background, &all_[at], &any_[at]);
  }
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
