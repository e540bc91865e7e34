/*
 * Calls paint_glyph and checks the bytes, port words and trace that the recording services
 * collected. The fixture gives slot 42 rows that all differ in both bytes, so swapped halves or a
 * skipped row show up. Geometry, font height and printer kind are set before the call, which takes
 * them from the system record.
 */
#include "tests/support/system_fixture.h"

namespace vokri::testing {
namespace {

class PaintGlyphTest : public SystemTest {
 protected:
  PaintGlyphTest() {
    Glyph& g = system->font.glyph_store[42];
    // The low byte is the row number and the high byte counts in steps of 0x11: row 1 holds
    // 0x2201, and row 15 is cut from 0x1100F to 0x100F.
    for (size_t r = 0; r < g.size(); ++r) g[r] = static_cast<uint16_t>(0x1100 * (r + 1) + r);
  }
  static constexpr uint32_t vga(uint16_t offset) { return 0xA0000u + offset; }
};

struct VgaCase {
  int16_t vtext_mode;
  uint16_t vram_start;
  uint16_t address;
};

void PrintTo(const VgaCase& c, std::ostream* os) {
  *os << "vtext " << c.vtext_mode << ", start " << c.vram_start << ", at " << c.address;
}

class PaintVgaOffsetTest : public PaintGlyphTest, public ::testing::WithParamInterface<VgaCase> {};

TEST_P(PaintVgaOffsetTest, TopLeftByteAndFollowingRows) {
  const VgaCase& c = GetParam();
  system->settings.vtext_mode = c.vtext_mode;
  geometry().vram_start = c.vram_start;
  paint_glyph(*system, 10, 5, 42);
  ASSERT_EQ(services.memory_writes.size(), 32u);
  for (uint16_t r = 0; r < 16; ++r) {
    auto address = static_cast<uint16_t>(c.address + 80 * r);
    EXPECT_EQ(services.memory_writes[2 * r].first, vga(address)) << r;
    EXPECT_EQ(services.memory_writes[2 * r + 1].first, vga(static_cast<uint16_t>(address + 1)))
        << r;
  }
}

// Column 10 of row 5 lies 5 * 16 * 80 + 10 = 6410 bytes past the start. With vtext 1 an address
// beyond the ring loses 33280 once: 38410 becomes 5130, and 71410 becomes 38130. With vtext 0
// 38410 stays.
INSTANTIATE_TEST_SUITE_P(Rings, PaintVgaOffsetTest,
                         ::testing::Values(VgaCase{1, 32000, 5130}, VgaCase{0, 32000, 38410},
                                           VgaCase{1, 65000, 38130}, VgaCase{1, 0, 6410}));

TEST_F(PaintGlyphTest, VgaPathWritesBitMasksPerRowForGlyphRows) {
  system->font.glyph_rows = 12;
  paint_glyph(*system, 0, 1, 42);
  // The low byte of each word picks a VGA graphics register and the high byte is its value.
  // Register 8, the bit mask, is set for the left byte, then the right, then back to 0xFF: row 1
  // gives 0x0108, 0x2208, 0xFF08.
  std::vector<uint16_t> expected{0x0005, 0x0F01};
  const Glyph& g = system->font.glyph_store[42];
  for (int r = 0; r < 12; ++r) {
    expected.push_back(static_cast<uint16_t>((g[r] & 0xFF) << 8 | 0x08));
    expected.push_back(static_cast<uint16_t>((g[r] & 0xFF00) + 0x08));
    expected.push_back(0xFF08);
  }
  std::vector<uint16_t> words;
  for (const auto& w : services.port_writes) {
    EXPECT_TRUE(w.word && w.port == 0x3CE);
    words.push_back(w.value);
  }
  EXPECT_EQ(words, expected);
  ASSERT_EQ(services.memory_writes.size(), 24u);
  EXPECT_EQ(services.memory_writes[0],
            std::make_pair(vga(1280), static_cast<uint8_t>(g[0] & 0xFF)));
  // The low half is written here too: with set/reset enabled on all four planes the mask decides
  // the pixels, not the byte written.
  EXPECT_EQ(services.memory_writes[1],
            std::make_pair(vga(1281), static_cast<uint8_t>(g[0] & 0xFF)));
}

TEST_F(PaintGlyphTest, PalmtopWritesSixteenRowsIntoTwoBanks) {
  geometry().palmtop = 1;
  geometry().cell_height = 8;
  geometry().vram_start = 100;
  system->font.glyph_rows = 12;
  Glyph& g = system->font.glyph_store[42];
  for (size_t r = 12; r < 16; ++r) g[r] = 0;  // as a 12-row font leaves them
  paint_glyph(*system, 4, 3, 42);
  ASSERT_EQ(services.memory_writes.size(), 32u);
  for (uint32_t p = 0; p < 8; ++p) {
    // Three text rows of 8 scan lines put 4 lines each into a bank, so column 4 is at 3 * 4 * 80 +
    // 4 = 964.
    uint32_t offset = 100 + 964 + 80 * p;
    EXPECT_EQ(services.memory[0xB8000 + offset], g[2 * p] & 0xFF) << p;
    EXPECT_EQ(services.memory[0xB8000 + offset + 1], g[2 * p] >> 8) << p;
    EXPECT_EQ(services.memory[0xBA000 + offset], g[2 * p + 1] & 0xFF) << p;
    EXPECT_EQ(services.memory[0xBA000 + offset + 1], g[2 * p + 1] >> 8) << p;
  }
  ASSERT_EQ(services.port_writes.size(), 1u);
  EXPECT_EQ(services.port_writes[0].value, 0x0005);
}

TEST_F(PaintGlyphTest, RefusedInTheLastColumnEvenWhenPrinting) {
  system->settings.printer_kind = PRINTER_ESCP;
  // A glyph covers two columns, so 78 is the last column that fits, and the refusal must come
  // before the printer gets anything.
  paint_glyph(*system, 79, 1, 42);
  EXPECT_TRUE(services.trace.empty());
  EXPECT_TRUE(services.port_writes.empty());
  EXPECT_TRUE(services.printer.empty());

  paint_glyph(*system, 78, 1, 42);
  EXPECT_EQ(services.memory_writes.size(), 32u);
}

TEST_F(PaintGlyphTest, SpacesThenPaintThenPrint) {
  system->settings.printer_kind = PRINTER_ESCP;
  paint_glyph(*system, 0, 1, 42);
  std::string expected = "  ";
  for (int i = 0; i < 32; ++i) expected += "{M}";
  for (int i = 0; i < 65; ++i) expected += "{P}";
  EXPECT_EQ(services.trace, expected);
}

TEST_F(PaintGlyphTest, SlotOutsideTheStorePaintsSlotZero) {
  system->font.glyph_store[0][0] = 0x00AA;
  paint_glyph(*system, 0, 0, 9000);
  paint_glyph(*system, 0, 0, -5);
  // Each call writes 32 bytes, so entry 32 is the first byte of the second glyph.
  ASSERT_EQ(services.memory_writes.size(), 64u);
  EXPECT_EQ(services.memory_writes[0].second, 0xAA);
  EXPECT_EQ(services.memory_writes[32].second, 0xAA);
}

}  // namespace
}  // namespace vokri::testing
