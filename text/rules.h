// The reading rules as composing a row and cutting the text into rows both
// apply them, so that a row holds exactly what composition shows.
#pragma once

#include <cstdint>

#include "text/reading.h"
#include "text/settings.h"
#include "text/text.h"

namespace vokri {

struct Character {
  uint8_t bytes[2];
  int length;     // 1 or 2
  int taken;      // bytes of the text it takes: a lead at the end has no trail
  uint16_t code;  // lead * 256 + trail, Shift_JIS form
};

// Bytes of the text the character at `p` takes.
inline int taken_at(int16_t mode, const uint8_t* p, const uint8_t* end) {
  return is_double_byte(mode, *p) && p + 1 < end ? 2 : 1;
}
// The character at `p`. A lead as the last byte before `end` has a zero
// trail, as the text's terminating zero is.
Character classify(int16_t mode, const uint8_t* p, const uint8_t* end);
// Whether the character is painted as a Hangul glyph.
inline bool is_glyph(int16_t mode, int16_t hangul_on, const Character& ch) {
  return ch.length == 2 && reads_as_hangul(mode, hangul_on);
}
// The marker at `p` in MODE_AN (0 when none), switching `hangul_on`. The
// text is followed by its terminating zero, which no marker holds.
inline int match_marker(const TextRecords& records, const uint8_t* p, int16_t& hangul_on) {
  const auto& set = records.marker_set;
  return static_cast<int>(pass_marker({set[0], set[1], set[2], set[3]}, p, hangul_on));
}
// The distance between tab stops, at least 1.
int tab_stop_width(int16_t tab_width);

}  // namespace vokri
