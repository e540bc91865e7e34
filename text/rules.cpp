#include "text/rules.h"

#include <cstdlib>

namespace vokri {

namespace {

// An empty marker (none set yet) matches nothing: it would never advance.
int marker_length(const char* marker, const uint8_t* p, const uint8_t* end) {
  int i = 0;
  for (; marker[i] != '\0'; ++i) {
    if (p + i == end || p[i] != static_cast<uint8_t>(marker[i])) return 0;
  }
  return i;
}

}  // namespace

Character classify(int16_t mode, const uint8_t* p, const uint8_t* end) {
  if (!is_double_byte(mode, p[0])) return {{p[0], 0}, 1, 1, p[0]};
  int taken = taken_at(mode, p, end);
  bool has_trail = taken == 2;
  uint16_t lead = p[0];
  uint16_t trail = has_trail ? p[1] : 0;
  auto trail_byte = static_cast<uint8_t>(trail);
  if (mode == MODE_KS) ks_to_sjis(lead, trail);
  auto code = static_cast<uint16_t>((lead << 8) + trail);
  return {{p[0], trail_byte}, 2, taken, code};
}

bool is_glyph(int16_t mode, int16_t hangul_on, const Character& ch) {
  return ch.length == 2 && paints_glyph(mode, hangul_on);
}

// Off-markers are hidden in either state; on-markers only while Hangul is
// off, so a second on-marker shows as text.
int match_marker(const TextRecords& records, const uint8_t* p, const uint8_t* end,
                 int16_t& hangul_on) {
  const auto& set = records.marker_set;
  if (hangul_on == 0) {
    int on = marker_length(set[0], p, end);
    if (on == 0) on = marker_length(set[2], p, end);
    if (on != 0) {
      hangul_on = 1;
      return on;
    }
  }
  int off = marker_length(set[1], p, end);
  if (off == 0) off = marker_length(set[3], p, end);
  if (off != 0) hangul_on = 0;
  return off;
}

// The options refuse a width of 0; a negative width acts by its magnitude,
// so the column never moves backwards.
int tab_stop_width(int16_t tab_width) {
  int width = std::abs(static_cast<int>(tab_width));
  return width == 0 ? 1 : width;
}

}  // namespace vokri
