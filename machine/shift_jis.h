// Shift_JIS byte classes, each deliberate variant named: the console
// driver's, the system's wider reading of a lead, the leads that have a
// JIS X 0208 row, and the bytes of KS C 5601 in EUC form.
#pragma once

#include <cstdint>

namespace vokri::sjis {

// The console driver: a lead and a trail form one double-byte character.
constexpr bool is_lead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
constexpr bool is_trail(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// The system's composer: wider than the console (0x80 and 0xFD-0xFF too),
// and whatever follows is the trail.
constexpr bool begins_double_byte(uint8_t b) { return (b >= 0x80 && b <= 0x9F) || b >= 0xE0; }

// Leads of the 94 x 94 codes (JIS X 0208 rows, or KS C 5601 rows carried in
// Shift_JIS form): 0xF0-0xFC are user-defined.
constexpr bool is_jis_lead(uint8_t b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF);
}
// Trails from 0x9F on stand for the even row of a lead's pair of rows.
constexpr bool is_even_row_trail(uint8_t b) { return b >= 0x9F && b <= 0xFC; }

// KS C 5601 in EUC form: both bytes of a pair.
constexpr bool is_euc_byte(uint8_t b) { return b >= 0xA1 && b <= 0xFE; }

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
