// The character and marker rules that composing a row and cutting the text
// into rows share, so that a row holds exactly what composition shows.
#pragma once

#include <cstdint>

#include "text/settings.h"
#include "text/text.h"

namespace vokri {

struct Character {
  uint8_t bytes[2];
  int length;     // 1 or 2
  int taken;      // bytes of the text it takes: a lead at the end has no trail
  uint16_t code;  // lead * 256 + trail, Shift_JIS form
};

// The character at `p`. A lead as the last byte before `end` has a zero
// trail, as the text's terminating zero is.
Character classify(int16_t mode, const uint8_t* p, const uint8_t* end);
// Whether the character is painted as a Hangul glyph.
bool is_glyph(int16_t mode, int16_t hangul_on, const Character& ch);
// The length of the marker at `p` (0 when none) for `hangul_on`, which it
// switches. A marker lies wholly before `end`.
int match_marker(const TextRecords& records, const uint8_t* p, const uint8_t* end,
                 int16_t& hangul_on);
// The distance between tab stops, at least 1.
int tab_stop_width(int16_t tab_width);

}  // namespace vokri
