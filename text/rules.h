// The character and marker rules that composing a row and cutting the text
// into rows share, so that a row holds exactly what composition shows.
#pragma once

#include <cstdint>

#include "machine/shift_jis.h"
#include "text/settings.h"
#include "text/text.h"

namespace vokri {

struct Character {
  uint8_t bytes[2];
  int length;     // 1 or 2
  int taken;      // bytes of the text it takes: a lead at the end has no trail
  uint16_t code;  // lead * 256 + trail, Shift_JIS form
};

// Whether the byte begins a double-byte character in the mode; only the
// lead decides, whatever follows is its trail.
inline bool is_double_byte(int16_t mode, uint8_t byte) {
  return mode == MODE_KS ? sjis::is_euc_byte(byte) : sjis::begins_double_byte(byte);
}
// Bytes of the text the character at `p` takes.
inline int taken_at(int16_t mode, const uint8_t* p, const uint8_t* end) {
  return is_double_byte(mode, *p) && p + 1 < end ? 2 : 1;
}

// The character at `p`. A lead as the last byte before `end` has a zero
// trail, as the text's terminating zero is.
Character classify(int16_t mode, const uint8_t* p, const uint8_t* end);
// Whether a double-byte character is painted as a Hangul glyph.
inline bool paints_glyph(int16_t mode, int16_t hangul_on) {
  return mode != MODE_TEXT && (hangul_on != 0 || mode != MODE_AN);
}
// Whether the character is painted as a Hangul glyph.
bool is_glyph(int16_t mode, int16_t hangul_on, const Character& ch);
// The length of the marker at `p` (0 when none) for `hangul_on`, which it
// switches. A marker lies wholly before `end`.
int match_marker(const TextRecords& records, const uint8_t* p, const uint8_t* end,
                 int16_t& hangul_on);
// The distance between tab stops, at least 1.
int tab_stop_width(int16_t tab_width);

}  // namespace vokri
