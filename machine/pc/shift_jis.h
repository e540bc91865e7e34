// Shift_JIS byte classes as the console driver sees them.
#pragma once

#include <cstdint>

namespace vokri::sjis {

constexpr bool is_lead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
constexpr bool is_trail(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

constexpr int kLeadCount = 60;    // 0x81-0x9F, 0xE0-0xFC
constexpr int kTrailCount = 188;  // 0x40-0x7E, 0x80-0xFC
constexpr int kPairCount = kLeadCount * kTrailCount;

// Dense index of a double-byte code, 0..kPairCount-1; -1 when the bytes are
// no lead and trail.
constexpr int pair_index(uint8_t lead, uint8_t trail) {
  if (!is_lead(lead) || !is_trail(trail)) return -1;
  int l = lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31;
  int t = trail <= 0x7E ? trail - 0x40 : trail - 0x80 + 63;
  return l * kTrailCount + t;
}

}  // namespace vokri::sjis
