// The change marks hosts rely on to read only what changed: every change of
// a cell's contents or pixels marks that cell and no other.
#include "machine/pc/change_marks.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "tests/support/fake_host.h"

namespace vokri {
namespace {

using Cells = std::set<std::pair<int, int>>;

// The cells marked after generation `since`.
Cells marked_since(const Pc& pc, uint64_t since) {
  Cells cells;
  for (int row = 0; row < pc.rows(); ++row) {
    if (pc.changes().row(row) <= since) continue;
    for (int column = 0; column < pc.columns(); ++column)
      if (pc.changes().cell(row, column) > since) cells.insert({row, column});
  }
  return cells;
}

class ChangeMarksTest : public ::testing::Test {
 protected:
  // What a step marks.
  template <typename Step>
  Cells marks_of(Step step) {
    const uint64_t before = pc_.changes().generation();
    step();
    return marked_since(pc_, before);
  }

  testing::FakeHost host_;
  Pc pc_{PcConfig{20, 5, 16, 0, 0, false}, host_};
};

TEST_F(ChangeMarksTest, ConsoleOutputMarksTheCellsItWrites) {
  pc_.console_clear();
  pc_.bios_set_cursor(1, 3);
  EXPECT_EQ(marks_of([&] { testing::write(pc_, "ab"); }), (Cells{{1, 3}, {1, 4}}));
  // A double-byte character: its lead shows at once, the pair when the trail comes.
  EXPECT_EQ(marks_of([&] { testing::write(pc_, "\x8a\xbf"); }), (Cells{{1, 5}, {1, 6}}));
  // Moving the cursor and changing the attribute change no cell.
  EXPECT_TRUE(marks_of([&] {
                pc_.bios_set_cursor(3, 0);
                testing::write(pc_, "\x1b[47m\r");
              }).empty());
}

TEST_F(ChangeMarksTest, ScrollsMoveTheMarksAndMarkTheFreedRows) {
  pc_.console_clear();
  pc_.bios_set_cursor(3, 4);
  testing::write(pc_, "x");
  const uint64_t before = pc_.changes().generation();
  const uint64_t x_mark = pc_.changes().cell(3, 4);
  Cells freed;
  for (int column = 2; column <= 9; ++column) freed.insert({3, column});
  // Up by one in rows 1-3, columns 2-9: the x's mark goes up with it.
  EXPECT_EQ(marks_of([&] { pc_.bios_scroll_up(1, 0x00, 1, 2, 3, 9); }), freed);
  EXPECT_EQ(pc_.changes().cell(2, 4), x_mark);
  auto moves = pc_.changes().moves_since(before);
  ASSERT_TRUE(moves);
  ASSERT_EQ(moves->size(), 2u);
  EXPECT_EQ(((*moves)[0].from), 2);
  EXPECT_EQ(((*moves)[0].to), 1);
  EXPECT_EQ(((*moves)[1].from), 3);
  EXPECT_EQ(((*moves)[1].to), 2);
  EXPECT_EQ(((*moves)[1].left), 2);
  EXPECT_EQ(((*moves)[1].right), 9);
  EXPECT_TRUE(pc_.changes().moves_since(pc_.changes().generation())->empty());
}

// A whole row that moves brings its latest change with it: a row of cells
// unchanged since is not one to read again.
TEST_F(ChangeMarksTest, AWholeRowMovedKeepsItsRowMark) {
  pc_.console_clear();
  pc_.bios_set_cursor(3, 4);
  testing::write(pc_, "x");
  const uint64_t before = pc_.changes().generation();
  const uint64_t x_mark = pc_.changes().cell(3, 4);
  pc_.bios_scroll_up(1, 0x00, 0, 0, 4, 19);
  EXPECT_EQ(pc_.changes().row(2), x_mark);
  EXPECT_LE(pc_.changes().row(1), before);
  EXPECT_GT(pc_.changes().row(4), before);  // freed
}

TEST(ChangeMarks, MovesLongAgoAreForgotten) {
  ChangeMarks marks(4, 3);
  for (int i = 0; i < 2000; ++i) marks.move_span(1, 0, 0, 3);
  EXPECT_FALSE(marks.moves_since(0));
  EXPECT_EQ(marks.moves_since(marks.generation() - 3)->size(), 3u);
}

TEST_F(ChangeMarksTest, VideoMemoryWritesMarkTheirCellOnlyWhenPixelsChange) {
  pc_.console_clear();
  // Pitch 20: scan line 17 is the second line of row 1; byte 7 is column 7.
  EXPECT_EQ(marks_of([&] { pc_.memory_write8(0xA000, 17 * 20 + 7, 0x55); }), (Cells{{1, 7}}));
  EXPECT_TRUE(marks_of([&] { pc_.memory_write8(0xA000, 17 * 20 + 7, 0x55); }).empty());
  // Outside the screen, and past the columns in the pitch: nothing shown changes.
  EXPECT_TRUE(marks_of([&] { pc_.memory_write8(0xA000, 5 * 16 * 20 + 3, 0xFF); }).empty());
  EXPECT_TRUE(marks_of([&] { pc_.memory_write8(0xB800, 0, 0xFF); }).empty());
}

struct MapCase {
  const char* name;
  ScanLayout layout;
  int columns, rows, cell_height;
  bool exact;
  uint16_t offset;
  std::optional<std::pair<int, int>> cell;
};

const MapCase kMapCases[] = {
    {"vga", {0, 80, false}, 80, 25, 16, true, 16 * 80 + 5, {{1, 5}}},
    {"vga_last_byte", {0, 80, false}, 80, 25, 16, true, 400 * 80 - 1, {{24, 79}}},
    {"vga_below_screen", {0, 80, false}, 80, 25, 16, true, 400 * 80, std::nullopt},
    {"wide_pitch_margin", {0, 84, false}, 80, 25, 16, true, 82, std::nullopt},
    {"display_start_wraps", {65000, 80, false}, 80, 25, 16, true, 0, {{0, 536 % 80}}},
    {"tall_cells", {0, 40, false}, 40, 5, 19, true, 40 * 20 + 1, {{1, 1}}},
    {"palmtop_even_line", {0, 80, true}, 80, 25, 8, true, 80 + 3, {{0, 3}}},
    {"palmtop_odd_bank", {0, 80, true}, 80, 25, 8, true, 0x2000 + 4 * 80 + 9, {{1, 9}}},
    {"pitch_below_columns", {0, 40, false}, 80, 25, 16, false, 0, std::nullopt},
    {"more_than_64k", {0, 510, false}, 255, 25, 16, false, 0, std::nullopt},
};

class VideoCells : public ::testing::TestWithParam<MapCase> {};

TEST_P(VideoCells, ByteToCell) {
  const MapCase& c = GetParam();
  VideoCellMap map(c.layout, c.columns, c.rows, c.cell_height);
  EXPECT_EQ(map.exact(), c.exact);
  if (c.exact) {
    EXPECT_EQ(map.cell_of(c.offset), c.cell);
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, VideoCells, ::testing::ValuesIn(kMapCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(ChangeMarks, LayoutsWithoutOneCellAByteMarkEverything) {
  testing::FakeHost host;
  Pc pc({80, 25, 16, 40, 0, false}, host);  // scan lines overlap
  const uint64_t before = pc.changes().generation();
  pc.memory_write8(0xA000, 100, 0x01);
  EXPECT_EQ(marked_since(pc, before).size(), 80u * 25u);
}

}  // namespace
}  // namespace vokri
