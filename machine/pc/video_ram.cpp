/*
 * Paints, fills, copies and reads video memory held as one block, in which the four plane bytes of
 * an offset lie side by side, so that eight pixels are one 32-bit word. Colours are spread into
 * such words first and then merged with glyph bits or stored in runs. The bulk operations take a
 * fast path when their run is contiguous and stays within 64 KiB; otherwise they work line by line
 * or split at the wrap.
 */
#include "machine/pc/video_ram.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vokri {

VideoRam::VideoRam(const ScanLayout& layout)
    : layout_(layout),
      plane_count_(layout.palmtop ? 1 : 4),
      block_(static_cast<uint8_t*>(std::calloc(kPlanes, 0x10000))) {
  if (!block_) throw std::bad_alloc();
}

namespace {

// Bit p of the colour fills the byte of plane p: 5 gives FF 00 FF 00 in memory. Copying the bytes
// keeps that order on any byte order.
uint32_t expand(uint8_t colour) {
  std::array<uint8_t, 4> planes;
  for (size_t p = 0; p < 4; ++p) planes[p] = (colour >> p) & 1 ? 0xFF : 0x00;
  uint32_t word;
  std::memcpy(&word, planes.data(), sizeof word);
  return word;
}

// Four words a store; the last four, overlapping those before, at once.
void fill_words(uint8_t* at, size_t count, uint32_t word) {
  if (count < 4) {
    for (size_t i = 0; i < count; ++i) std::memcpy(at + 4 * i, &word, sizeof word);
    return;
  }
  std::array<uint32_t, 4> four;
  four.fill(word);
  // Stops short of the end so that the store below always finishes the run: 10 words are stored as
  // 0-3, 4-7 and 6-9. Fewer than four can't go this way, as count - 4 would wrap.
  for (size_t i = 0; i + 4 < count; i += 4) std::memcpy(at + 4 * i, four.data(), sizeof four);
  std::memcpy(at + 4 * (count - 4), four.data(), sizeof four);
}

}  // namespace

VideoRam::Colours VideoRam::colours(uint8_t fg, uint8_t bg) const {
  // Reduced to 0 or 1 first, since only plane 0 shows: colour 4 would otherwise leave that plane
  // dark.
  if (layout_.palmtop) return {expand(fg ? 1 : 0), expand(bg ? 1 : 0)};
  return {expand(fg), expand(bg)};
}

// The stores are of bytes, which may alias anything: what the loop reads is
// copied first, so that it is not read again after each store.
void VideoRam::put_lines_each(uint32_t top, uint32_t column, const uint8_t* bits, uint32_t count,
                              uint64_t lines, const Colours& colours) {
  const ScanLayout layout = layout_;
  const Colours both = colours;
  uint8_t* const block = block_.get();
  for (uint32_t y = 0; y < count; ++y) {
    // `lines` has one bit a line, so `count` must not pass 64.
    if (!((lines >> y) & 1)) continue;
    // The multiplication repeats the glyph byte in every plane: 0xF0 becomes 0xF0F0F0F0, which
    // takes the left four pixels from fg and the right four from bg.
    const uint32_t set = bits[y] * 0x01010101u;
    const uint32_t word = (set & both.fg) | (~set & both.bg);
    std::memcpy(block + kPlanes * size_t{scan_offset(layout, top + y, column)}, &word, sizeof word);
  }
}

// A whole cell on the VGA whose lines don't wrap: one step a line, four
// lines' words made at once.
void VideoRam::put_lines(uint32_t top, uint32_t column, const uint8_t* bits, uint32_t count,
                         uint64_t lines, const Colours& colours) {
  // A shift by 64 would be undefined, so 64 lines get their full mask separately.
  const uint64_t all = count >= 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
  const uint32_t pitch = layout_.bytes_per_line;
  if (layout_.palmtop || count == 0 || (lines & all) != all ||
      layout_.vram_start + (top + count - 1) * uint64_t{pitch} + column > 0xFFFFu) {
    put_lines_each(top, column, bits, count, lines, colours);
    return;
  }
  uint8_t* at = block_.get() + kPlanes * (layout_.vram_start + top * size_t{pitch} + column);
  const size_t step = kPlanes * size_t{pitch};
  uint32_t y = 0;
#if defined(__SSE2__)
  const __m128i fg = _mm_set1_epi32(static_cast<int>(colours.fg));
  const __m128i bg = _mm_set1_epi32(static_cast<int>(colours.bg));
  for (; y + 4 <= count; y += 4) {
    uint32_t four;
    std::memcpy(&four, bits + y, sizeof four);
    __m128i set = _mm_cvtsi32_si128(static_cast<int>(four));
    // Doubling bytes and then 16-bit pairs turns glyph bytes b0 b1 b2 b3 into four masks, each
    // holding one byte four times. The lowest mask belongs to the first line, so the loop below
    // stores the low word and shifts the next one down.
    set = _mm_unpacklo_epi8(set, set);
    set = _mm_unpacklo_epi16(set, set);
    __m128i words = _mm_or_si128(_mm_and_si128(set, fg), _mm_andnot_si128(set, bg));
    for (int k = 0; k < 4; ++k, at += step) {
      const auto word = static_cast<uint32_t>(_mm_cvtsi128_si32(words));
      std::memcpy(at, &word, sizeof word);
      words = _mm_srli_si128(words, 4);
    }
  }
#endif
  // Takes the lines left over from the groups of four, 2 of 14, or all of them without SSE2.
  for (; y < count; ++y, at += step) {
    const uint32_t set = bits[y] * 0x01010101u;
    const uint32_t word = (set & colours.fg) | (~set & colours.bg);
    std::memcpy(at, &word, sizeof word);
  }
}

void VideoRam::fill_lines(uint32_t top, uint32_t column, uint32_t width, uint32_t count,
                          uint32_t word) {
  const uint32_t pitch = layout_.bytes_per_line;
  if (layout_.palmtop || count == 0 ||
      layout_.vram_start + (top + count - 1) * uint64_t{pitch} + column + width > 0x10000u) {
    for (uint32_t y = 0; y < count; ++y) fill(scan_offset(layout_, top + y, column), width, word);
    return;
  }
  uint8_t* at = block_.get() + kPlanes * (layout_.vram_start + top * size_t{pitch} + column);
  // Scan lines as wide as the pitch follow each other.
  if (width == pitch) {
    // This holds from any column, because a line's run ends exactly where the next one begins.
    fill_words(at, size_t{width} * count, word);
    return;
  }
  for (uint32_t y = 0; y < count; ++y, at += kPlanes * size_t{pitch}) fill_words(at, width, word);
}

void VideoRam::fill(uint16_t offset, uint32_t count, uint32_t word) {
  // From 0xFFF0, 0x20 words go as 0x10 up to the end and 0x10 from offset 0.
  const uint32_t before_wrap = std::min(count, 0x10000u - offset);
  fill_words(block_.get() + kPlanes * size_t{offset}, before_wrap, word);
  fill_words(block_.get(), count - before_wrap, word);
}

void VideoRam::copy(uint32_t from_y, uint32_t to_y, uint32_t column, uint32_t count,
                    uint32_t lines) {
  // VGA scan lines as wide as the pitch follow each other: one run, when it
  // neither wraps nor overlaps its copy.
  const uint16_t from = scan_offset(layout_, from_y, column);
  const uint16_t to = scan_offset(layout_, to_y, column);
  const uint32_t run = count * lines;
  const uint32_t apart = from < to ? to - from : from - to;
  if (!layout_.palmtop && count == layout_.bytes_per_line && apart >= run &&
      from + run <= 0x10000u && to + run <= 0x10000u) {
    move(from, to, run);
    return;
  }
  for (uint32_t y = 0; y < lines; ++y)
    move(scan_offset(layout_, from_y + y, column), scan_offset(layout_, to_y + y, column), count);
}

void VideoRam::move(uint16_t from, uint16_t to, uint32_t count) {
  if (from + count <= 0x10000u && to + count <= 0x10000u) {
    std::memmove(&block_[kPlanes * to], &block_[kPlanes * from], kPlanes * count);
    return;
  }
  // Goes one offset at a time, as the casts must take either side from 0xFFFF to 0 on its own.
  for (uint32_t i = 0; i < count; ++i)
    set_word(static_cast<uint16_t>(to + i), word(static_cast<uint16_t>(from + i)));
}

uint8_t VideoRam::pixel(uint32_t x, uint32_t y) const {
  const uint16_t offset = scan_offset(layout_, y, x / 8);
  // Bit 7 is the leftmost pixel: x = 10 reads bit 5 of byte 1.
  const int bit = 7 - static_cast<int>(x % 8);
  if (layout_.palmtop) return (at(0, offset) >> bit) & 1 ? 15 : 0;
  uint8_t colour = 0;
  // Reverses expand(): plane p supplies bit p, so bits set in planes 0 and 2 give colour 5.
  for (int p = 0; p < 4; ++p)
    colour = static_cast<uint8_t>(colour | (((at(p, offset) >> bit) & 1) << p));
  return colour;
}

void VideoRam::read_offsets(uint16_t first, size_t count, uint8_t* bytes) const {
  // Without a wrap the second copy has length zero. `bytes` needs room for four bytes an offset.
  const size_t before_wrap = std::min(count, size_t{0x10000} - first);
  std::memcpy(bytes, block_.get() + 4 * size_t{first}, 4 * before_wrap);
  std::memcpy(bytes + 4 * before_wrap, block_.get(), 4 * (count - before_wrap));
}

}  // namespace vokri
