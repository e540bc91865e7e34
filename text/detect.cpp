#include "control/system.h"

namespace vokri {

namespace {

constexpr int kMostCountedBytes = 1000;

bool in_range(uint8_t byte, uint8_t low, uint8_t high) { return byte >= low && byte <= high; }

bool is_line_end(uint8_t byte) { return byte == 0x0A || byte == 0x00; }

}  // namespace

// Every byte is tried as the start of a pattern, not only lead bytes; the
// loaded lines end at the empty slot after the last one.
int16_t detect_text_mode(const LineTable& line_table) {
  int n = 0;
  for (const char* line : line_table) {
    if (line == nullptr) break;
    const auto* p = reinterpret_cast<const uint8_t*>(line);
    for (; !is_line_end(*p); ++p) {
      if (n > kMostCountedBytes) return MODE_KW;
      uint8_t c = p[0];
      uint8_t d = p[1];
      if (c == 0x82 && in_range(d, 0x9F, 0xFC)) return MODE_AN;
      if (in_range(c, 0xB0, 0xC8) && in_range(d, 0xA1, 0xFE)) return MODE_KS;
      ++n;
    }
  }
  return MODE_KW;
}

}  // namespace vokri
