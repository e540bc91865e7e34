// CP932 and KS C 5601 as tables, made at build time from iconv
// (tools/mkcodetables.cpp): what the hosts read the console's bytes and the
// glyphs' codes with, without a converter opened at run time.
#pragma once

#include <cstdint>
#include <optional>

namespace vokri {

// A single byte's code point; kNoCodePoint for a byte that is no character
// alone (a lead byte among them).
constexpr char32_t kNoCodePoint = 0xFFFFFFFF;
extern const char32_t kCp932Singles[256];

// The byte pairs that are one character: a row a lead byte, a cell a trail
// byte from `first_trail` on; 0 where the pair is no character.
struct PairTable {
  const int16_t* rows;  // 256, -1 for a byte that leads no pair
  int first_trail;
  int trails;
  const char16_t* cells;

  std::optional<char32_t> character(uint8_t lead, uint8_t trail) const {
    const int row = rows[lead];
    const int cell = trail - first_trail;
    if (row < 0 || cell < 0 || cell >= trails) return std::nullopt;
    const char16_t c = cells[row * trails + cell];
    if (c == 0) return std::nullopt;
    return c;
  }
};
extern const PairTable kCp932Pairs;
extern const PairTable kEucKrPairs;

}  // namespace vokri
