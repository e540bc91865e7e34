#include "machine/pc/video_ram.h"

#include <cstring>
#include <new>

namespace vokri {

VideoRam::VideoRam(const ScanLayout& layout)
    : layout_(layout),
      plane_count_(layout.palmtop ? 1 : 4),
      block_(static_cast<uint8_t*>(std::calloc(static_cast<size_t>(plane_count_), 0x10000))) {
  if (!block_) throw std::bad_alloc();
  for (size_t p = 0; p < static_cast<size_t>(plane_count_); ++p)
    planes_[p] = block_.get() + p * 0x10000;
}

VideoRam::Colours VideoRam::colours(uint8_t fg, uint8_t bg) const {
  Colours c;
  if (layout_.palmtop) {
    c.fg[0] = fg ? 0xFF : 0x00;
    c.bg[0] = bg ? 0xFF : 0x00;
    return c;
  }
  for (size_t p = 0; p < 4; ++p) {
    c.fg[p] = (fg >> p) & 1 ? 0xFF : 0x00;
    c.bg[p] = (bg >> p) & 1 ? 0xFF : 0x00;
  }
  return c;
}

void VideoRam::copy(uint32_t from_y, uint32_t to_y, uint32_t column, uint32_t count) {
  const uint16_t from = scan_offset(layout_, from_y, column);
  const uint16_t to = scan_offset(layout_, to_y, column);
  const bool contiguous = from + count <= 0x10000u && to + count <= 0x10000u;
  for (int p = 0; p < plane_count_; ++p) {
    uint8_t* plane = planes_[static_cast<size_t>(p)];
    if (contiguous) {
      std::memmove(plane + to, plane + from, count);
      continue;
    }
    for (uint32_t i = 0; i < count; ++i)
      plane[static_cast<uint16_t>(to + i)] = plane[static_cast<uint16_t>(from + i)];
  }
}

uint8_t VideoRam::pixel(uint32_t x, uint32_t y) const {
  const uint16_t offset = scan_offset(layout_, y, x / 8);
  const int bit = 7 - static_cast<int>(x % 8);
  if (layout_.palmtop) return (planes_[0][offset] >> bit) & 1 ? 15 : 0;
  uint8_t colour = 0;
  for (int p = 0; p < 4; ++p)
    colour = static_cast<uint8_t>(colour |
                                  (((planes_[static_cast<size_t>(p)][offset] >> bit) & 1) << p));
  return colour;
}

}  // namespace vokri
