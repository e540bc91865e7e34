#include "text/reading.h"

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

// Not aligned to characters: a trail byte is tried as a start too.
void detect_scan_line(DetectionScan& scan, const uint8_t* line) {
  for (const uint8_t* p = line; !scan.finished && !is_line_end(*p); ++p) {
    if (scan.examined > kMostCountedBytes) {
      scan.finished = true;
      return;
    }
    uint8_t c = p[0];
    uint8_t d = p[1];
    if (is_hiragana(c, d))
      scan.found = MODE_AN;
    else if (is_ks_hangul(c, d))
      scan.found = MODE_KS;
    if (scan.found != MODE_AUTO) scan.finished = true;
    ++scan.examined;
  }
}

int16_t detection_result(const DetectionScan& scan) {
  if (scan.found == MODE_AUTO) return MODE_KW;
  return scan.found;
}

}  // namespace vokri
