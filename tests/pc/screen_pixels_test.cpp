// Video memory follows the console: cells drawn with the console font,
// clears and BIOS scrolls moving pixels with the cells.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "machine/pc/console_font.h"
#include "tests/support/fake_host.h"

namespace vokri {
namespace {

using testing::write;

PcConfig screen(int columns, int rows, int cell_height = 16) {
  PcConfig c;
  c.columns = columns;
  c.rows = rows;
  c.cell_height = cell_height;
  return c;
}

// The colours of one cell, scan line by scan line.
std::vector<int> cell_pixels(const Pc& pc, int row, int column) {
  std::vector<int> p;
  for (int y = 0; y < pc.cell_height(); ++y)
    for (int x = 0; x < 8; ++x) p.push_back(pc.pixel(column * 8 + x, row * pc.cell_height() + y));
  return p;
}

// What a cell drawn from `rows` (one byte a font row, `stride` apart) shows.
std::vector<int> drawn(const uint8_t* rows, int stride, int fg, int bg, int cell_height = 16) {
  std::vector<int> p;
  for (int y = 0; y < cell_height; ++y) {
    const uint8_t bits = rows[(y * 16 / cell_height) * stride];
    for (int x = 0; x < 8; ++x) p.push_back((bits >> (7 - x)) & 1 ? fg : bg);
  }
  return p;
}

std::vector<int> filled(int colour, int cell_height = 16) {
  return std::vector<int>(static_cast<size_t>(8 * cell_height), colour);
}

TEST(ScreenPixels, CellsAreDrawnInTheirColoursAtTheirAddress) {
  testing::FakeHost host;
  PcConfig config = screen(10, 3);
  config.vram_start = 100;
  Pc pc(config, host);
  pc.bios_set_cursor(1, 2);
  write(pc, "A\x1b[47m\x1b[30mA\x1b[0m\x88\x9f");
  const uint8_t* a = console_glyph('A').data();
  EXPECT_EQ(cell_pixels(pc, 1, 2), drawn(a, 1, 7, 0));
  EXPECT_EQ(cell_pixels(pc, 1, 3), drawn(a, 1, 0, 7));
  const uint8_t* kanji = console_glyph(0x88, 0x9f).data();
  EXPECT_EQ(cell_pixels(pc, 1, 4), drawn(kanji, 2, 7, 0));
  EXPECT_EQ(cell_pixels(pc, 1, 5), drawn(kanji + 1, 2, 7, 0));
  // vram_start + (row * cell_height + y) * bytes_per_line + column.
  for (int y = 0; y < 16; ++y)
    EXPECT_EQ(pc.plane_byte(0, static_cast<uint16_t>(100 + (16 + y) * 10 + 2)), a[y]) << y;
  EXPECT_NE(drawn(a, 1, 7, 0), filled(0));
}

TEST(ScreenPixels, ShortCellsScaleTheFontRows) {
  testing::FakeHost host;
  Pc pc(screen(4, 2, 8), host);
  write(pc, "W");
  EXPECT_EQ(cell_pixels(pc, 0, 0), drawn(console_glyph('W').data(), 1, 7, 0, 8));
}

TEST(ScreenPixels, BrokenLeadShowsABoxUntilItsPairMovesDown) {
  testing::FakeHost host;
  Pc pc(screen(4, 2), host);
  write(pc, "abc\x88");
  const auto box = cell_pixels(pc, 0, 3);
  EXPECT_EQ(box, drawn(console_glyph(0x88).data(), 1, 7, 0));
  EXPECT_NE(box, filled(0));
  write(pc, "\x9f");
  EXPECT_EQ(cell_pixels(pc, 0, 3), filled(0));
  EXPECT_EQ(cell_pixels(pc, 1, 0), drawn(console_glyph(0x88, 0x9f).data(), 2, 7, 0));
}

TEST(ScreenPixels, ClearBlanksThePixelsInTheAttributesBackground) {
  testing::FakeHost host;
  Pc pc(screen(4, 2), host);
  write(pc, "ab\x1b[47m");
  pc.memory_write8(0xA000, 3, 0xFF);
  pc.console_clear();
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(cell_pixels(pc, r, c), filled(7)) << r << "," << c;
}

// Rows 0..4 of 6 columns, each cell holding its row's digit, and a painted
// byte (colour 15) on the last scan line of row 2, column 1. The display start is
// the parameter: near the top of video memory, row 2 wraps at 64 KiB in
// the middle of its scan line 8.
struct ScrollPixels : ::testing::TestWithParam<uint16_t> {
  static PcConfig config() {
    PcConfig c = screen(6, 5);
    c.vram_start = GetParam();
    return c;
  }
  testing::FakeHost host;
  Pc pc{config(), host};
  void SetUp() override {
    for (int r = 0; r < 5; ++r) {
      pc.bios_set_cursor(static_cast<uint8_t>(r), 0);
      write(pc, std::string(r == 4 ? 5 : 6, static_cast<char>('0' + r)));
    }
    pc.memory_write8(0xA000, static_cast<uint16_t>(GetParam() + (2 * 16 + 15) * 6 + 1), 0xFF);
  }
  char at(int r, int c) const { return static_cast<char>(pc.cell(r, c).byte); }
  int painted(int row) const { return pc.pixel(8, row * 16 + 15); }
};

TEST_P(ScrollPixels, UpMovesCellsAndPixelsAndBlanksTheBottomRow) {
  pc.bios_scroll_up(1, 0x00, 1, 0, 3, 5);
  EXPECT_EQ(testing::row_bytes(pc, 0), "000000");
  EXPECT_EQ(testing::row_bytes(pc, 1), "222222");
  EXPECT_EQ(testing::row_bytes(pc, 2), "333333");
  EXPECT_EQ(testing::row_bytes(pc, 3), "      ");
  EXPECT_EQ(testing::row_bytes(pc, 4), "44444 ");
  EXPECT_EQ(pc.cell(3, 0).attribute, 0x00);
  EXPECT_EQ(painted(1), 15);
  EXPECT_EQ(painted(2), 0);
  EXPECT_EQ(cell_pixels(pc, 1, 0), drawn(console_glyph('2').data(), 1, 7, 0));
  EXPECT_EQ(cell_pixels(pc, 3, 2), filled(0));
  EXPECT_EQ(cell_pixels(pc, 4, 0), drawn(console_glyph('4').data(), 1, 7, 0));
}

TEST_P(ScrollPixels, DownFillsTheTopRowWithTheFillAttribute) {
  pc.bios_scroll_down(1, 0x70, 1, 0, 3, 5);
  EXPECT_EQ(testing::row_bytes(pc, 1), "      ");
  EXPECT_EQ(testing::row_bytes(pc, 2), "111111");
  EXPECT_EQ(testing::row_bytes(pc, 3), "222222");
  EXPECT_EQ(painted(3), 15);
  EXPECT_EQ(cell_pixels(pc, 1, 5), filled(7));
  EXPECT_EQ(cell_pixels(pc, 0, 0), drawn(console_glyph('0').data(), 1, 7, 0));
}

TEST_P(ScrollPixels, OnlyTheWindowMoves) {
  pc.bios_scroll_up(1, 0x00, 1, 1, 3, 2);
  EXPECT_EQ(testing::row_bytes(pc, 1), "122111");
  EXPECT_EQ(testing::row_bytes(pc, 3), "3  333");
  EXPECT_EQ(painted(1), 15);
  EXPECT_EQ(cell_pixels(pc, 1, 0), drawn(console_glyph('1').data(), 1, 7, 0));
}

TEST_P(ScrollPixels, ZeroLinesOrMoreThanTheWindowBlankIt) {
  pc.bios_scroll_up(0, 0x00, 1, 0, 2, 5);
  pc.bios_scroll_down(9, 0x00, 3, 0, 200, 200);  // corner past the screen: taken to its edge
  for (int r = 1; r < 5; ++r) EXPECT_EQ(testing::row_bytes(pc, r), "      ") << r;
  EXPECT_EQ(painted(2), 0);
  EXPECT_EQ(testing::row_bytes(pc, 0), "000000");
}

INSTANTIATE_TEST_SUITE_P(DisplayStarts, ScrollPixels,
                         ::testing::Values(uint16_t{0}, uint16_t{65536 - 242}));

TEST(ScreenPixels, TeletypeScrollMovesPaintedPixels) {
  testing::FakeHost host;
  Pc pc(screen(4, 2), host);
  pc.memory_write8(0xA000, static_cast<uint16_t>((16 + 5) * 4 + 2), 0xFF);
  pc.bios_set_cursor(1, 0);
  write(pc, "\n");
  EXPECT_EQ(pc.pixel(16, 5), 15);
  EXPECT_EQ(pc.pixel(16, 16 + 5), 0);
}

// A host reads a row of cells a scan line at a time: each byte as it reads
// alone, in every plane, where the line wraps at 64 KiB too.
TEST(ScreenPixels, AScanLineSpanReadsAsItsBytesOneByOne) {
  struct Case {
    const char* name;
    PcConfig config;
  };
  for (const Case& c : {Case{"vga", {24, 3, 16, 0, 0, false}},
                        Case{"vga, a line across the wrap", {24, 3, 16, 30, 65530, false}},
                        Case{"palmtop", {24, 3, 8, 0, 0, true}}}) {
    testing::FakeHost host;
    Pc pc(c.config, host);
    const uint16_t segment = c.config.palmtop ? 0xB800 : 0xA000;
    for (uint8_t plane = 0; plane < 4; ++plane) {
      pc.port_out16(0x3C4, static_cast<uint16_t>((1 << plane) << 8 | 0x02));  // map mask
      for (int offset = 0; offset < 0x10000; offset += 7)
        pc.memory_write8(segment, static_cast<uint16_t>(offset),
                         static_cast<uint8_t>(offset * 13 + plane * 71));
    }
    std::array<uint8_t, 4 * 20> offsets{};
    for (int y = 0; y < pc.pixel_height(); ++y) {
      pc.scan_line_offsets(y, 3, 20, offsets.data());
      for (int i = 0; i < 20; ++i) {
        const std::array<uint8_t, 4> alone = pc.scan_bytes(3 + i, y);
        for (size_t p = 0; p < (c.config.palmtop ? 1u : 4u); ++p)
          ASSERT_EQ(offsets[4 * static_cast<size_t>(i) + p], alone[p])
              << c.name << " line " << y << " byte " << i << " plane " << p;
      }
    }
  }
}

}  // namespace
}  // namespace vokri
