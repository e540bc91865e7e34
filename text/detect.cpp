#include "machine/shift_jis.h"
#include "text/text.h"

namespace vokri {

namespace {

constexpr int kMostCountedBytes = 1000;

bool in_range(uint8_t byte, uint8_t low, uint8_t high) { return byte >= low && byte <= high; }

// A character of the hiragana row, in Shift_JIS.
bool is_hiragana(uint8_t c, uint8_t d) { return c == 0x82 && in_range(d, 0x9F, 0xFC); }

// A KS C 5601 pair from the rows of precomposed Hangul syllables, in EUC form.
bool is_ks_hangul(uint8_t c, uint8_t d) { return in_range(c, 0xB0, 0xC8) && sjis::is_euc_byte(d); }

bool is_line_end(uint8_t byte) { return byte == 0x0A || byte == 0x00; }

}  // namespace

// Every byte is tried as the start of a pattern, not only lead bytes; the
// loaded lines end at the empty slot after the last one.
int16_t detect_text_mode(Lines line_table) {
  int n = 0;
  for (const char* line : line_table) {
    if (line == nullptr) break;
    const auto* p = reinterpret_cast<const uint8_t*>(line);
    for (; !is_line_end(*p); ++p) {
      if (n > kMostCountedBytes) return MODE_KW;
      uint8_t c = p[0];
      uint8_t d = p[1];
      if (is_hiragana(c, d)) return MODE_AN;
      if (is_ks_hangul(c, d)) return MODE_KS;
      ++n;
    }
  }
  return MODE_KW;
}

}  // namespace vokri
