#include <gtest/gtest.h>

#include <ostream>

#include "chars/chars.h"

namespace vokri::testing {
namespace {

struct KsCase {
  uint16_t lead, trail;
  uint16_t sjis_lead, sjis_trail;
};

void PrintTo(const KsCase& c, std::ostream* os) { *os << std::hex << c.lead << " " << c.trail; }

class KsToSjisTest : public ::testing::TestWithParam<KsCase> {};

TEST_P(KsToSjisTest, ConvertsInPlaceIn16Bits) {
  uint16_t lead = GetParam().lead;
  uint16_t trail = GetParam().trail;
  ks_to_sjis(lead, trail);
  EXPECT_EQ(lead, GetParam().sjis_lead);
  EXPECT_EQ(trail, GetParam().sjis_trail);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KsToSjisTest,
    ::testing::Values(
        // Odd leads: trails A1..DF to 40..7E, E0..FE to 80..9E.
        KsCase{0xA1, 0xA1, 0x81, 0x40}, KsCase{0xA1, 0xDF, 0x81, 0x7E},
        KsCase{0xA1, 0xE0, 0x81, 0x80}, KsCase{0xA1, 0xFE, 0x81, 0x9E},
        // Even leads: trails A1..FE to 9F..FC.
        KsCase{0xA2, 0xA1, 0x81, 0x9F}, KsCase{0xB0, 0xA1, 0x88, 0x9F},
        KsCase{0xDE, 0xFE, 0x9F, 0xFC},
        // Leads from DF on jump over the half-width katakana range.
        KsCase{0xDF, 0xA1, 0xE0, 0x40}, KsCase{0xFE, 0xFE, 0xEF, 0xFC},
        // Trails below the subtrahend wrap, and the wrap counts as "0x7F or more".
        KsCase{0xB1, 0x41, 0x89, 0xFFE1}, KsCase{0xA1, 0x00, 0x81, 0xFFA0},
        KsCase{0xA1, 0x60, 0x81, 0x0000}, KsCase{0xA2, 0x01, 0x81, 0xFFFF},
        KsCase{0xA2, 0x00, 0x81, 0xFFFE},
        // Leads outside A1..FE, as 16-bit values.
        KsCase{0x00, 0x02, 0x30, 0x00}, KsCase{0x3F, 0x70, 0x50, 0x0F},
        KsCase{0xFFFF, 0x61, 0x30, 0x00}));

}  // namespace
}  // namespace vokri::testing
