// The palmtop: INT 15h identification and one-bit video memory in two
// banks, B800h for even scan lines and BA00h for odd ones.
#include <gtest/gtest.h>

#include "machine/hardware.h"
#include "machine/pc/console_font.h"
#include "tests/support/fake_host.h"

namespace vokri {
namespace {

PcConfig palmtop() {
  PcConfig c;
  c.palmtop = true;
  c.cell_height = 8;
  return c;
}

TEST(Palmtop, IdentifiesItselfOnlyWhenConfigured) {
  testing::FakeHost host;
  EXPECT_EQ(Pc(palmtop(), host).bios_palmtop_id(), 0x4850);
  EXPECT_EQ(Pc(PcConfig{}, host).bios_palmtop_id(), 0x0000);
}

TEST(Palmtop, MonitorIs640By200FromTwoBanks) {
  testing::FakeHost host;
  PcConfig config = palmtop();
  config.vram_start = 0x0100;
  Pc pc(config, host);
  EXPECT_EQ(pc.pixel_width(), 640);
  EXPECT_EQ(pc.pixel_height(), 200);
  EXPECT_EQ(pc.bytes_per_line(), 80);
  pc.memory_write8(0xB800, 0x0100, 0x80);           // y 0
  pc.memory_write8(0xBA00, 0x0100, 0x40);           // y 1
  pc.memory_write8(0xB800, 0x0100 + 80 + 1, 0x01);  // y 2, x 15
  EXPECT_EQ(pc.pixel(0, 0), 15);
  EXPECT_EQ(pc.pixel(1, 0), 0);
  EXPECT_EQ(pc.pixel(1, 1), 15);
  EXPECT_EQ(pc.pixel(15, 2), 15);
  EXPECT_EQ(pc.memory_read8(0xB800, 0x2100), 0x40);  // BA00h:x is B800h:x + 2000h
  pc.memory_write8(0xBA00, 0xF000, 0x5A);            // 2000h + F000h wraps to 1000h
  EXPECT_EQ(pc.plane_byte(0, 0x1000), 0x5A);
  pc.memory_write8(0xA000, 0, 0xFF);  // no VGA planes here
  EXPECT_EQ(pc.memory_read8(0xA000, 0), 0xFF);
  EXPECT_EQ(pc.plane_byte(0, 0), 0x00);
}

// A glyph as the system paints it on the palmtop (row 3, column 4, with
// bytes_per_line 80 and 8 scan lines a cell: offset 964) shows on the
// monitor at that cell, rows 0, 2, ... 14 from B800h, 1, 3, ... 15 from BA00h.
TEST(Palmtop, PaintedGlyphRowsShowInScanLineOrder) {
  testing::FakeHost host;
  Pc pc(palmtop(), host);
  uint16_t offset = 964;
  for (int r = 0; r < 16; r += 2) {
    pc.memory_write8(0xB800, offset, static_cast<uint8_t>(r));
    pc.memory_write8(0xBA00, offset, static_cast<uint8_t>(r + 1));
    offset = static_cast<uint16_t>(offset + 80);
  }
  for (int r = 0; r < 16; ++r) {
    int row_byte = 0;
    for (int x = 0; x < 8; ++x) row_byte = row_byte << 1 | (pc.pixel(4 * 8 + x, 3 * 8 + r) ? 1 : 0);
    EXPECT_EQ(row_byte, r) << r;
  }
}

// The Offset register reads what was configured, but the CGA scans a byte a
// column: a byte at B800h:80 + 1 is the second byte of scan line 2.
TEST(Palmtop, ScansAByteAColumnWhateverTheOffsetRegister) {
  for (int bytes_per_line : {0, 80, 96, 160}) {
    SCOPED_TRACE(bytes_per_line);
    testing::FakeHost host;
    PcConfig config = palmtop();
    config.bytes_per_line = bytes_per_line;
    Pc pc(config, host);
    pc.port_out8(hw::kCrtIndex, hw::CRTC_OFFSET);
    EXPECT_EQ(pc.port_in8(hw::kCrtData), (bytes_per_line == 0 ? 80 : bytes_per_line) / 2);
    pc.memory_write8(0xB800, 80 + 1, 0x80);
    EXPECT_EQ(pc.pixel(8, 2), 15);
    testing::write(pc, "A");  // the console draws at the same pitch
    EXPECT_EQ(pc.pixel(0, 2), (console_glyph('A')[2] & 0x80) ? 15 : 0);
  }
}

TEST(Palmtop, ConsoleLightsEveryNonZeroColour) {
  testing::FakeHost host;
  Pc pc(palmtop(), host);
  testing::write(pc, "A\x1b[47m\x1b[30mA");
  const HalfWidthGlyph& a = console_glyph('A');
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool bit = (a[static_cast<size_t>(y * 2)] >> (7 - x)) & 1;
      EXPECT_EQ(pc.pixel(x, y), bit ? 15 : 0) << x << "," << y;
      EXPECT_EQ(pc.pixel(8 + x, y), bit ? 0 : 15) << x << "," << y;
    }
  }
}

TEST(Palmtop, ScrollMovesBothBanks) {
  testing::FakeHost host;
  Pc pc(palmtop(), host);
  pc.memory_write8(0xB800, static_cast<uint16_t>(4 * 80 + 2 * 80 + 1), 0xFF);  // y 8 + 4
  pc.memory_write8(0xBA00, static_cast<uint16_t>(4 * 80 + 3 * 80 + 1), 0xFF);  // y 8 + 7
  pc.bios_scroll_up(1, 0x00, 0, 0, 24, 79);
  EXPECT_EQ(pc.pixel(8, 4), 15);
  EXPECT_EQ(pc.pixel(8, 7), 15);
  EXPECT_EQ(pc.pixel(8, 12), 0);
  EXPECT_EQ(pc.pixel(8, 15), 0);
}

}  // namespace
}  // namespace vokri
