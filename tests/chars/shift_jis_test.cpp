// The Shift_JIS byte classes: each variant's bounds, where they part.
#include <gtest/gtest.h>

#include <cstdint>

#include "chars/chars.h"

namespace vokri {
namespace {

struct ByteCase {
  uint8_t byte;
  bool lead, trail, begins_double_byte, jis_lead, euc;
};

// The rows stand on both sides of each bound. 0x80 and 0xFD to 0xFF begin a double byte without
// being leads, 0xF0 to 0xFC are leads but not JIS leads, and 0xA0 is a trail but no EUC byte.
constexpr ByteCase kByteCases[] = {
    {0x3F, false, false, false, false, false}, {0x40, false, true, false, false, false},
    {0x7E, false, true, false, false, false},  {0x7F, false, false, false, false, false},
    {0x80, false, true, true, false, false},   {0x81, true, true, true, true, false},
    {0x9F, true, true, true, true, false},     {0xA0, false, true, false, false, false},
    {0xA1, false, true, false, false, true},   {0xDF, false, true, false, false, true},
    {0xE0, true, true, true, true, true},      {0xEF, true, true, true, true, true},
    {0xF0, true, true, true, false, true},     {0xFC, true, true, true, false, true},
    {0xFD, false, false, true, false, true},   {0xFE, false, false, true, false, true},
    {0xFF, false, false, true, false, false},
};

TEST(ShiftJisTest, ByteClassesPartWhereTheirReadersDiffer) {
  for (const ByteCase& c : kByteCases) {
    // Five checks share each row, so the trace names the byte in hex when one fails.
    SCOPED_TRACE(testing::Message() << std::hex << int{c.byte});
    EXPECT_EQ(sjis::is_lead(c.byte), c.lead);
    EXPECT_EQ(sjis::is_trail(c.byte), c.trail);
    EXPECT_EQ(sjis::begins_double_byte(c.byte), c.begins_double_byte);
    EXPECT_EQ(sjis::is_jis_lead(c.byte), c.jis_lead);
    EXPECT_EQ(sjis::is_euc_byte(c.byte), c.euc);
  }
}

// Trails 0x40 to 0x7E take indexes 0 to 62. 0x7F is no trail, so 0x80 follows at 63, and the next
// lead starts at kTrailCount. A pair with a bad half gives -1.
TEST(ShiftJisTest, PairIndexIsDenseOverLeadsAndTrails) {
  EXPECT_EQ(sjis::pair_index(0x81, 0x40), 0);
  EXPECT_EQ(sjis::pair_index(0x81, 0x80), 63);
  EXPECT_EQ(sjis::pair_index(0x82, 0x40), sjis::kTrailCount);
  EXPECT_EQ(sjis::pair_index(0xFC, 0xFC), sjis::kPairCount - 1);
  EXPECT_EQ(sjis::pair_index(0x81, 0x7F), -1);
  EXPECT_EQ(sjis::pair_index(0xA0, 0x40), -1);
}

}  // namespace
}  // namespace vokri
