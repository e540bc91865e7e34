// The cost of each character under each reading, in 1/16 bits.
#pragma once

#include <cstdint>

namespace vokri::opinion {

constexpr int kUnitsPerBit = 16;
constexpr uint16_t bits(double b) { return static_cast<uint16_t>(b * kUnitsPerBit + 0.5); }

// A code no reading can give: heavy, but a few of them don't decide alone.
constexpr uint16_t kBad = bits(40);
constexpr uint16_t kAscii = bits(6);
constexpr uint16_t kControl = bits(12);
constexpr uint16_t kHalfWidthKana = bits(13);
// A marker costs little where it opens or closes Hangul, and more than the
// bytes it hides where it doesn't (an empty stretch, an off-marker alone).
constexpr uint16_t kMarker = bits(2);
constexpr uint16_t kIdleMarker = bits(20);

// The tables of double-byte costs, by code (lead * 256 + trail).
enum CostTable : uint8_t {
  JAPANESE_PAIRS,  // a Shift_JIS pair as Japanese
  FONT_CODES,      // a Shift_JIS-form Hangul font code as Korean
  KS_PAIRS,        // an EUC-KR pair
  CP949_PAIRS,     // an extended Wansung pair
  JOHAB_PAIRS,     // a Johab pair
  COST_TABLES
};

// A pair's cost under a table's rules.
uint16_t cost_by_rules(CostTable table, uint16_t code);

// Every pair's cost by the rules, worked out at build time (tools/
// mkpaircosts): a text meets thousands of the codes, and working them out
// as it meets them took longer than scoring it. A lead below 0x80 makes no
// pair in any reading.
constexpr uint32_t kFirstPairCode = 0x8000;
extern const uint16_t kPairCosts[COST_TABLES][0x10000 - kFirstPairCode];

inline uint16_t pair_cost(CostTable table, uint16_t code) {
  return code < kFirstPairCode ? kBad : kPairCosts[table][code - kFirstPairCode];
}

// A single byte below 0x80, alike in every reading; a high one is bad.
constexpr uint16_t single_cost(uint8_t b) {
  bool printable = (b >= 0x20 && b < 0x7F) || b == '\t' || b == '\n' || b == '\f';
  return b >= 0x80 ? kBad : printable ? kAscii : kControl;
}

// A pair CP949 has and KS C 5601 lacks.
bool is_cp949_only(uint16_t code);

}  // namespace vokri::opinion
