/*
 * Checks the bit images print_glyph sends, byte for byte, by drawing dots into the font store and
 * printing that slot. A 16 x 16 glyph becomes 24 pins high on both printers; ESC/P keeps its 16
 * columns between blank margins of 2, PC-PR201 widens them to 24 between margins of 3. The two
 * also number the pins of a byte in opposite directions, so one dot gives different bytes on each.
 * The expected strings are put together from a header and three-byte columns.
 */
#include "tests/support/system_fixture.h"

namespace vokri::testing {
namespace {

// The last two bytes are the column count, low byte first: 0x14 is 20 columns. The explicit length
// keeps the closing zero.
const std::string kEscpHeader("\x1b\x2a\x21\x14\x00", 5);
// Here the count is four ASCII digits, "0030", for 30 columns.
const std::string kPr201Header = "\x1b\x4a\x30\x30\x33\x30";

std::string repeat(const std::string& bytes, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += bytes;
  return out;
}

const std::string kBlank(3, '\0');

class PrintGlyphTest : public SystemTest {
 protected:
  // A reference into the live store, so what a test draws is what the next print reads.
  Glyph& glyph(int slot = 7) { return system->font.glyph_store[static_cast<size_t>(slot)]; }

  std::string image(int16_t kind, int16_t slot = 7) {
    system->settings.printer_kind = kind;
    // Cleared for each call, so the result is one image even when a test prints several.
    services.printer.clear();
    print_glyph(*system, slot);
    return services.printer;
  }

  // Dot x of a row: the low byte holds x 0..7, most significant bit first.
  void set_dot(int x, int row) {
    // So x = 0 is 0x0080, x = 7 is 0x0001, x = 8 is 0x8000 and x = 15 is 0x0100.
    uint16_t bit =
        x < 8 ? static_cast<uint16_t>(0x80 >> x) : static_cast<uint16_t>(0x8000 >> (x - 8));
    glyph()[static_cast<size_t>(row)] |= bit;
  }
};

TEST_F(PrintGlyphTest, TopRowAndLeftColumnOnBothKinds) {
  glyph()[0] = 0xFFFF;
  // 0x0080 is the leftmost dot alone. With the full top row, the first glyph column has all 24
  // pins and the others only the top two: 0xc0 on ESC/P, where the top pin is the high bit, and
  // 0x03 on PC-PR201, where it is the low bit.
  for (size_t r = 1; r < 16; ++r) glyph()[r] = 0x0080;
  EXPECT_EQ(image(PRINTER_ESCP), kEscpHeader + repeat(kBlank, 2) + "\xff\xff\xff" +
                                     repeat(std::string("\xc0\x00\x00", 3), 15) +
                                     repeat(kBlank, 2));
  std::string pr201 = kPr201Header + repeat(kBlank, 3) + "\xff\xff\xff" +
                      repeat(std::string("\x03\x00\x00", 3), 23) + repeat(kBlank, 3);
  EXPECT_EQ(image(PRINTER_PR201), pr201);
  EXPECT_EQ(image(PRINTER_PR201), pr201) << "the doubling starts again with every glyph";
}

// Columns count from the image's left edge, blank margin included. On PC-PR201 an even glyph
// column prints once and an odd one twice, hence the count.
struct DotCase {
  int x, row;
  int pr201_column, pr201_count;
  std::string pr201_bytes;
  int escp_column;
  std::string escp_bytes;
};

// Found by googletest through the argument's namespace, so a failing case is named by its dot.
void PrintTo(const DotCase& c, std::ostream* os) { *os << "dot " << c.x << " of row " << c.row; }

class SingleDotTest : public PrintGlyphTest, public ::testing::WithParamInterface<DotCase> {};

std::string with_columns(int columns, int first, int count, const std::string& bytes) {
  std::string body = repeat(kBlank, columns);
  // Each replacement must be three bytes long, or the columns after it would shift.
  for (int c = first; c < first + count; ++c) body.replace(static_cast<size_t>(3 * c), 3, bytes);
  return body;
}

TEST_P(SingleDotTest, LandsInItsColumns) {
  const DotCase& c = GetParam();
  set_dot(c.x, c.row);
  EXPECT_EQ(image(PRINTER_PR201),
            kPr201Header + with_columns(30, c.pr201_column, c.pr201_count, c.pr201_bytes));
  EXPECT_EQ(image(PRINTER_ESCP), kEscpHeader + with_columns(20, c.escp_column, 1, c.escp_bytes));
}

// Take dot 3 of row 7. Two glyph columns fill three on PC-PR201, so column 3 lands on 4 and 5,
// plus the margin 7 and 8. Pin d shows row 2d/3, so row 7 is pin 11 alone: bit 3 of the second
// byte, 0x08 counted from the low end and 0x10 from the high end. Row 14 covers pins 21 and 22,
// giving 0x60 and 0x06.
INSTANTIATE_TEST_SUITE_P(
    Dots, SingleDotTest,
    ::testing::Values(
        DotCase{0, 0, 3, 1, std::string("\x03\x00\x00", 3), 2, std::string("\xc0\x00\x00", 3)},
        DotCase{0, 1, 3, 1, std::string("\x04\x00\x00", 3), 2, std::string("\x20\x00\x00", 3)},
        DotCase{3, 7, 7, 2, std::string("\x00\x08\x00", 3), 5, std::string("\x00\x10\x00", 3)},
        DotCase{1, 15, 4, 2, std::string("\x00\x00\x80", 3), 3, std::string("\x00\x00\x01", 3)},
        DotCase{15, 14, 25, 2, std::string("\x00\x00\x60", 3), 17,
                std::string("\x00\x00\x06", 3)}));

TEST_F(PrintGlyphTest, BlankAndFullGlyphs) {
  // A blank glyph is still sent as a full-size image of zeros, so it takes up its width on the
  // line.
  EXPECT_EQ(image(PRINTER_ESCP), kEscpHeader + repeat(kBlank, 20));
  EXPECT_EQ(image(PRINTER_PR201), kPr201Header + repeat(kBlank, 30));
  glyph().fill(0xFFFF);
  EXPECT_EQ(image(PRINTER_PR201),
            kPr201Header + repeat(kBlank, 3) + repeat("\xff\xff\xff", 24) + repeat(kBlank, 3));
}

TEST_F(PrintGlyphTest, SlotOutsideTheStorePrintsSlotZero) {
  // Slot 0 gets ink so that a blank image for the bad slots could not pass as a match.
  glyph(0)[0] = 0xFFFF;
  std::string slot_zero = image(PRINTER_ESCP, 0);
  EXPECT_EQ(image(PRINTER_ESCP, 8224), slot_zero);
  EXPECT_EQ(image(PRINTER_ESCP, -1), slot_zero);
}

}  // namespace
}  // namespace vokri::testing
