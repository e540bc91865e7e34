// Video memory as the CRT scans it: four 64 KiB planes on the VGA, one
// 64 KiB segment (B800h, odd scan lines from B800h:2000h) on the palmtop.
// Every offset wraps at 64 KiB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vokri {

struct ScanLayout {
  uint16_t vram_start = 0;
  uint32_t bytes_per_line = 80;
  bool palmtop = false;
};

// Offset of byte `column` of monitor scan line y.
inline uint16_t scan_offset(const ScanLayout& layout, uint32_t y, uint32_t column) {
  if (layout.palmtop)
    return static_cast<uint16_t>((y & 1) * 0x2000u + layout.vram_start +
                                 (y / 2) * layout.bytes_per_line + column);
  return static_cast<uint16_t>(layout.vram_start + y * layout.bytes_per_line + column);
}

class VideoRam {
 public:
  VideoRam(const ScanLayout& layout);

  int plane_count() const { return plane_count_; }
  const ScanLayout& layout() const { return layout_; }
  uint16_t offset_of(uint32_t y, uint32_t column) const { return scan_offset(layout_, y, column); }
  uint8_t& at(int plane, uint16_t offset) {
    return block_[kPlanes * size_t{offset} + static_cast<size_t>(plane)];
  }
  uint8_t at(int plane, uint16_t offset) const {
    return block_[kPlanes * size_t{offset} + static_cast<size_t>(plane)];
  }
  // The four planes' bytes at `offset` as one word, as they lie in memory
  // (plane 0 first): side by side, so that a write of all four is one store.
  uint32_t word(uint16_t offset) const { return load<uint32_t>(offset); }
  void set_word(uint16_t offset, uint32_t word) { store(offset, word); }
  // The words of `offset` and the offset after it (the first in the low
  // half), which lie side by side unless `offset` is the last.
  uint64_t word_pair(uint16_t offset) const { return load<uint64_t>(offset); }
  void set_word_pair(uint16_t offset, uint64_t pair) { store(offset, pair); }

  // For each row word w, `pitch` apart from `offset` on, none of them at
  // the window's last offset or past it: the planes of `colour` where w's
  // low byte has its bits set, `latched` where not, at the row's offset, and
  // the same with w's high byte at the next.
  void set_masked_pairs(uint16_t offset, uint32_t pitch, std::span<const uint16_t> rows,
                        uint32_t colour, uint32_t latched);

  // Offsets first..first + count - 1 (wrapping at 64 KiB) as they lie: four
  // bytes an offset, plane 0 first.
  void read_offsets(uint16_t first, size_t count, uint8_t* bytes) const;
  // The same in place: the four bytes of `offset` and those after it.
  const uint8_t* words(uint16_t offset) const { return &block_[kPlanes * size_t{offset}]; }

  // Per plane, the bits that a set (fg) and a clear (bg) glyph bit store,
  // in the order of word().
  struct Colours {
    uint32_t fg = 0;
    uint32_t bg = 0;
  };
  // The palmtop lights any non-zero colour.
  Colours colours(uint8_t fg, uint8_t bg) const;

  // Eight pixels of each of `count` scan lines from `top` on, from the glyph
  // bits bits[0] on; a line whose bit in `lines` is clear stays as it is.
  void put_lines(uint32_t top, uint32_t column, const uint8_t* bits, uint32_t count, uint64_t lines,
                 const Colours& colours);
  // The same a line at a time, as any layout and any lines need.
  void put_lines_each(uint32_t top, uint32_t column, const uint8_t* bits, uint32_t count,
                      uint64_t lines, const Colours& colours);
  // `width` words of `word` from byte `column` of each of `count` scan lines
  // from `top` on.
  void fill_lines(uint32_t top, uint32_t column, uint32_t width, uint32_t count, uint32_t word);
  // Copies `count` bytes from each of `lines` scan lines from from_y on to as
  // many from to_y on, in every plane; the two sets of lines don't overlap.
  void copy(uint32_t from_y, uint32_t to_y, uint32_t column, uint32_t count, uint32_t lines);
  // Colour 0..15 (palmtop: 0 or 15) of monitor pixel x, y.
  uint8_t pixel(uint32_t x, uint32_t y) const;

 private:
  static constexpr size_t kPlanes = 4;  // the palmtop uses the first only
  // `count` (at most 64 Ki) words of `word` from `offset` on, wrapping at
  // 64 KiB.
  void fill(uint16_t offset, uint32_t count, uint32_t word);
  // Copies `count` offsets' bytes, wrapping at 64 KiB.
  void move(uint16_t from, uint16_t to, uint32_t count);
  // The planes' bytes from `offset` on, as they lie.
  template <typename Bytes>
  Bytes load(uint16_t offset) const {
    Bytes bytes;
    std::memcpy(&bytes, &block_[kPlanes * size_t{offset}], sizeof bytes);
    return bytes;
  }
  template <typename Bytes>
  void store(uint16_t offset, Bytes bytes) {
    std::memcpy(&block_[kPlanes * size_t{offset}], &bytes, sizeof bytes);
  }
  ScanLayout layout_;
  int plane_count_;
  // One zeroed block for all planes: the pages of video memory the screen
  // never uses are never touched, and cost no memory.
  struct Free {
    void operator()(uint8_t* block) const { std::free(block); }
  };
  std::unique_ptr<uint8_t[], Free> block_;
};

#if defined(__SSE2__)
// Eight rows' plane words made at once, two rows a register, from the rows'
// masks spread to every plane by `words_of`.
template <typename WordsOf>
inline void store_masked_pairs(uint8_t* at, size_t step, std::span<const uint16_t> rows,
                               WordsOf words_of) {
  auto store_two = [&](uint8_t* even, __m128i masks) {
    const __m128i words = words_of(masks);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(even), words);
    _mm_storeh_pi(reinterpret_cast<__m64*>(even + step), _mm_castsi128_ps(words));
  };
  const uint16_t* row = rows.data();
  const uint16_t* const end = row + rows.size();
  for (; end - row >= 8; row += 8, at += 8 * step) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
    const __m128i low = _mm_unpacklo_epi8(bytes, bytes);
    const __m128i high = _mm_unpackhi_epi8(bytes, bytes);
    store_two(at, _mm_unpacklo_epi16(low, low));
    store_two(at + 2 * step, _mm_unpackhi_epi16(low, low));
    store_two(at + 4 * step, _mm_unpacklo_epi16(high, high));
    store_two(at + 6 * step, _mm_unpackhi_epi16(high, high));
  }
  for (; row != end; ++row, at += step) {
    __m128i bytes = _mm_cvtsi32_si128(*row);
    bytes = _mm_unpacklo_epi8(bytes, bytes);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(at), words_of(_mm_unpacklo_epi16(bytes, bytes)));
  }
}
#endif

// The latched planes with the bits the mask lets through flipped to the
// colour's; the painter's white over latches that hold nothing is the
// masks themselves.
inline void VideoRam::set_masked_pairs(uint16_t offset, uint32_t pitch,
                                       std::span<const uint16_t> rows, uint32_t colour,
                                       uint32_t latched) {
  uint8_t* at = block_.get() + kPlanes * size_t{offset};
  const size_t step = kPlanes * size_t{pitch};
#if defined(__SSE2__)
  if (colour == ~uint32_t{0} && latched == 0) {
    store_masked_pairs(at, step, rows, [](__m128i masks) { return masks; });
    return;
  }
  const __m128i kept = _mm_set1_epi32(static_cast<int>(latched));
  const __m128i flip = _mm_set1_epi32(static_cast<int>(colour ^ latched));
  store_masked_pairs(at, step, rows, [&](__m128i masks) {
    return _mm_xor_si128(kept, _mm_and_si128(masks, flip));
  });
#else
  const uint64_t pair = uint64_t{colour} * 0x1'0000'0001u;
  const uint64_t kept_pair = uint64_t{latched} * 0x1'0000'0001u;
  for (const uint16_t word : rows) {
    const uint64_t masks = ((word & 0xFFu) | uint64_t{word & 0xFF00u} << 24) * 0x0101'0101u;
    const uint64_t words = (pair & masks) | (kept_pair & ~masks);
    std::memcpy(at, &words, sizeof words);
    at += step;
  }
#endif
}

}  // namespace vokri
