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

bool DotScreen::reverse_may_differ(int column, int top) const {
  const int lines = std::min(16, height - top);
  if (lines <= 0) return false;
  const int first_row = top / cell_height;
  // Lines below the last cell row are never read: blank in both.
  const int last_row = std::min((top + lines - 1) / cell_height, rows_ - 1);
  const bool two = column + 1 < byte_columns;
  const uint8_t* cells = &reversed_cells[static_cast<size_t>(first_row * byte_columns + column)];
  for (int row = first_row; row <= last_row; ++row, cells += byte_columns)
    if (cells[0] | (two ? cells[1] : 0)) return true;
  return false;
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

// The dots of `count` offsets (four plane bytes each) into `dots`, and the
// plane bits that differ from the background's gathered into `differs`: a
// dot is one of colour 15, set in all four planes.
void combine_planes(const uint8_t* in, const uint8_t* background, size_t count, uint8_t* dots,
                    uint8_t* differs) {
#if defined(__SSE2__)
  const __m128i low_byte = _mm_set1_epi32(0xFF);
  // Four offsets: their dots in the low byte of each lane.
  auto lanes = [&](size_t at) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(background + at));
    auto* gathered = reinterpret_cast<__m128i*>(differs + at);
    _mm_storeu_si128(gathered, _mm_or_si128(_mm_loadu_si128(gathered), _mm_xor_si128(v, b)));
    __m128i all = _mm_and_si128(v, _mm_srli_epi32(v, 8));
    all = _mm_and_si128(all, _mm_srli_epi32(all, 16));
    return _mm_and_si128(all, low_byte);
  };
  for (size_t i = 0; i < count; i += kGroup) {
    const size_t at = 4 * i;
    const __m128i low = _mm_packs_epi32(lanes(at), lanes(at + 16));
    const __m128i high = _mm_packs_epi32(lanes(at + 32), lanes(at + 48));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dots + i), _mm_packus_epi16(low, high));
  }
#else
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* b = in + 4 * i;
    dots[i] = b[0] & b[1] & b[2] & b[3];
    for (size_t p = 0; p < 4; ++p) differs[4 * i + p] |= b[p] ^ background[4 * i + p];
  }
#endif
}

}  // namespace

// What differs from the background is told per cell once the row is read.
void DotScreen::combine_line(size_t count, bool palmtop) {
  const uint8_t* in = offsets_.data();
  if (palmtop) {
    for (size_t i = 0; i < count; ++i) {
      line_dots_[i] = in[4 * i];
      differs_[4 * i] |= in[4 * i];
    }
    return;
  }
  combine_planes(in, background_.data(), count, line_dots_.data(), differs_.data());
}

// The whole span between the first and the last cell is read a scan line
// at a time, and only the cells asked for are kept.
void DotScreen::read_cells(const Pc& pc, int row, const std::vector<int>& columns, uint8_t* inked) {
  if (columns.empty()) return;
  const int first = columns.front();
  const auto count = static_cast<size_t>(columns.back() - first + 1);
  const bool palmtop = pc.config().palmtop;
  offsets_.resize(4 * padded(count));
  background_.resize(4 * padded(count));
  line_dots_.resize(padded(count));
  differs_.assign(4 * padded(count), 0);
  const Cell* cells = pc.row_cells(row);
  reversed_.clear();
  for (int column : columns) {
    const uint8_t background = cells[column].attribute >> 4 & 0x07;
    const auto at = static_cast<size_t>(column - first);
    std::memcpy(&background_[4 * at], kPlaneBytes[background].data(), 4);
    // Its pixels are 0 or 15: only a black background can be blank.
    if (palmtop) differs_[4 * at] = background != 0;
    const bool reversed = background != 0 && cells[column].byte == ' ';
    if (reversed) reversed_.push_back(at);
    reversed_cells[static_cast<size_t>(row * byte_columns + column)] = reversed;
  }
  const int top = row * pc.cell_height();
  for (int y = top; y < top + pc.cell_height(); ++y) {
    pc.scan_line_offsets(y, first, static_cast<int>(count), offsets_.data());
    combine_line(count, palmtop);
    uint8_t* dots = &bytes[static_cast<size_t>(y) * static_cast<size_t>(byte_columns) +
                           static_cast<size_t>(first)];
    uint8_t* reverse_dots = dots - bytes.data() + reverse_bytes.data();
    if (columns.size() == count) {
      std::memcpy(dots, line_dots_.data(), count);
      std::memcpy(reverse_dots, line_dots_.data(), count);
    } else {
      for (int column : columns) {
        const uint8_t d = line_dots_[static_cast<size_t>(column - first)];
        dots[column - first] = d;
        reverse_dots[column - first] = d;
      }
    }
    for (size_t at : reversed_) {
      const uint8_t* b = &offsets_[4 * at];
      reverse_dots[at] = static_cast<uint8_t>(palmtop ? ~b[0] : ~(b[0] | b[1] | b[2] | b[3]));
    }
  }
  for (int column : columns) {
    const uint8_t* d = &differs_[4 * static_cast<size_t>(column - first)];
    inked[column] = (d[0] | d[1] | d[2] | d[3]) != 0;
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
    // A whole pair: a fixed count the compiler lays out.
    for (size_t line = 0; line < 16; ++line, at += byte_columns)
      std::memcpy(&bitmap[line], at, sizeof(uint16_t));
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
