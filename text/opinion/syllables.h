// The 2350 Hangul syllables of KS C 5601 in code order (EUC 0xB0A1 on):
// each one's code point and its cost in Korean prose, in 1/16 bits.
// Generated at build time (tools/mksyllables.cpp says how).
#pragma once

#include <cstdint>

namespace vokri {

constexpr int kKsSyllables = 2350;
extern const uint16_t kKsSyllableCodePoints[kKsSyllables];
extern const uint16_t kKsSyllableCosts[kKsSyllables];

}  // namespace vokri
