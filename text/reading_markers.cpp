#include "text/reading.h"

namespace vokri {

namespace {

// The alternates are the full-width brackets 0x81 0x6D and 0x81 0x6E.
constexpr MarkerStrings kMarkerTable[kMarkerStyles] = {
    {"[:", ":]", "\x81\x6d:", ":\x81\x6e"},
    {"[", "]", "\x81\x6d", "\x81\x6e"},
    {"{", "}", "{", "}"},
};

}  // namespace

const MarkerStrings& marker_strings(int16_t style) { return kMarkerTable[style]; }

size_t marker_match(const uint8_t* p, const char* marker) {
  size_t i = 0;
  for (; marker[i] != '\0'; ++i) {
    if (p[i] != static_cast<uint8_t>(marker[i])) return 0;
  }
  return i;
}

// A second on-marker while Hangul is on is no marker: its bytes are text.
size_t pass_marker(const MarkerStrings& markers, const uint8_t* p, int16_t& hangul_on) {
  if (hangul_on == 0) {
    size_t n = marker_match(p, markers.on);
    if (n == 0) n = marker_match(p, markers.alternate_on);
    if (n != 0) {
      hangul_on = 1;
      return n;
    }
  }
  size_t n = marker_match(p, markers.off);
  if (n == 0) n = marker_match(p, markers.alternate_off);
  if (n != 0) hangul_on = 0;
  return n;
}

}  // namespace vokri
