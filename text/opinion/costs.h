// The cost of each character under each reading, in 1/16 bits: tables of
// every 16-bit code, made once a process.
#pragma once

#include <cstdint>
#include <vector>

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

struct CostTables {
  std::vector<uint16_t> japanese;    // Shift_JIS pair (lead * 256 + trail) as Japanese
  std::vector<uint16_t> font_codes;  // Shift_JIS-form Hangul font code as Korean
  std::vector<uint16_t> ks;          // EUC-KR pair
  std::vector<uint16_t> cp949;       // extended Wansung pair
  std::vector<uint16_t> johab;       // Johab pair
  uint16_t single[256];              // single bytes below 0x80, alike in every reading
  bool cp949_only[65536];            // a pair CP949 has and KS C 5601 lacks
};

const CostTables& cost_tables();

}  // namespace vokri::opinion
