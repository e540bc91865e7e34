// The monitor reads again only what the PC marks as changed, and still
// reads what a whole reading would.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "machine/host/monitor/monitor.h"
#include "tests/support/painted_glyphs.h"

namespace vokri {
namespace {

struct QuietHost : PcHost {
  PcKey wait_key() override { throw ProgramEnd{124}; }
  bool key_waiting() override { return false; }
};

bool same_glyphs(const std::vector<RecognisedGlyph>& a, const std::vector<RecognisedGlyph>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].row != b[i].row || a[i].column != b[i].column || a[i].slot != b[i].slot ||
        a[i].character != b[i].character)
      return false;
  }
  return true;
}

// What a row's version stands for: its console cells, inked cells and
// glyphs (column and slot).
struct RowContent {
  std::vector<ScreenCell> console;
  std::vector<uint8_t> inked;
  std::vector<std::pair<int, int>> glyphs;
  bool operator==(const RowContent&) const = default;
};

RowContent content_of(const Monitor& live, int row, int columns) {
  RowContent content;
  const auto first = static_cast<long>(row * columns);
  content.console.assign(live.console().cells.begin() + first,
                         live.console().cells.begin() + first + columns);
  content.inked.assign(live.inked().begin() + first, live.inked().begin() + first + columns);
  for (const RecognisedGlyph& glyph : live.row_glyphs(row)) {
    EXPECT_EQ(glyph.row, row);
    content.glyphs.push_back({glyph.column, glyph.slot});
  }
  return content;
}

// Each row version ever given stands for one content of a row, wherever
// the row has moved since.
void expect_versions_keep_their_content(const Monitor& live, const Pc& pc,
                                        std::map<uint64_t, RowContent>& seen, int step) {
  size_t glyphs = 0;
  for (int row = 0; row < pc.rows(); ++row) {
    const RowContent content = content_of(live, row, pc.columns());
    glyphs += content.glyphs.size();
    auto [known, added] = seen.try_emplace(live.row_version(row), content);
    EXPECT_TRUE(added || known->second == content) << "step " << step << " row " << row;
  }
  EXPECT_EQ(glyphs, live.glyphs().size()) << "step " << step;
}

// The live reading against a whole one.
void expect_whole_reading(Monitor& live, const Pc& pc, const GlyphRecogniser& recogniser,
                          int step) {
  live.update(pc);
  SjisDecoder sjis;
  EXPECT_EQ(live.console(), console_screen(pc, sjis)) << "step " << step;
  EXPECT_TRUE(same_glyphs(live.glyphs(), recogniser.recognise(pc))) << "step " << step;
  for (int row = 0; row < pc.rows(); ++row)
    for (int column = 0; column < pc.columns(); ++column)
      ASSERT_EQ(live.inked()[static_cast<size_t>(row * pc.columns() + column)],
                cell_inked(pc, row, column))
          << "step " << step << " cell " << row << "," << column;
}

struct Layout {
  const char* name;
  PcConfig config;
};

class LiveReading : public ::testing::TestWithParam<Layout> {};

// Random screens of console text, painted glyphs (whole, overlapping, cut
// by a scroll), scrolls, clears and stray bytes of video memory.
TEST_P(LiveReading, EqualsAWholeReadingAfterEveryChange) {
  QuietHost host;
  Pc pc(GetParam().config, host);
  auto font = font_with({{986, patterned(1)}, {987, patterned(2)}, {3336, patterned(3)}});
  font->loaded = false;  // the font comes after the first screens
  Monitor live(*font);
  const GlyphRecogniser& recogniser = live.recogniser();
  std::mt19937 random(7);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const int columns = pc.columns(), rows = pc.rows();
  std::map<uint64_t, RowContent> versions;
  for (int step = 0; step < 300; ++step) {
    if (step == 40) font->loaded = true;
    switch (pick(7)) {
      case 0:
        pc.bios_set_cursor(static_cast<uint8_t>(pick(rows)), static_cast<uint8_t>(pick(columns)));
        for (const char* text : {"ab", "\x8a\xbf", "\x1b[47mX\x1b[0m", "\x88"})
          if (pick(2))
            for (const char* p = text; *p; ++p) pc.console_write(static_cast<uint8_t>(*p));
        break;
      case 1:
      case 2:
        // Black on a reverse-video blank (a scroll's fill) is a glyph in reverse video.
        paint(pc, pick(columns - 1), pick(rows), patterned(1 + pick(4)),
              std::array<uint8_t, 5>{0x0F, 0x0F, 0x0F, 0x07, 0x00}[static_cast<size_t>(pick(5))]);
        break;
      case 3:
        pc.bios_scroll_up(static_cast<uint8_t>(pick(3)), 0x00, 1, 0, static_cast<uint8_t>(rows - 2),
                          static_cast<uint8_t>(columns - 1));
        break;
      case 4:
        pc.bios_scroll_down(1, 0x70, 0, static_cast<uint8_t>(pick(4)),
                            static_cast<uint8_t>(rows - 1), static_cast<uint8_t>(columns - 3));
        break;
      case 5:
        pc.memory_write8(pc.config().palmtop ? 0xB800 : 0xA000,
                         static_cast<uint16_t>(pc.vram_start() + pick(0x10000)),
                         static_cast<uint8_t>(pick(256)));
        break;
      default:
        if (pick(8) == 0) pc.console_clear();
        break;
    }
    expect_whole_reading(live, pc, recogniser, step);
    expect_versions_keep_their_content(live, pc, versions, step);
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Monitors, LiveReading,
    ::testing::Values(Layout{"vga", {24, 6, 16, 0, 0, false}},
                      Layout{"vga_tall_cells_wide_pitch", {24, 6, 19, 30, 0, false}},
                      Layout{"vga_display_start", {24, 6, 16, 0, 65000, false}},
                      Layout{"palmtop", {24, 6, 8, 0, 0, true}},
                      Layout{"scan_lines_overlap", {24, 6, 16, 8, 0, false}}),
    [](const auto& p) { return std::string(p.param.name); });

// Black dots on blank reverse-video cells read as a glyph, also where a
// scroll has moved them onto a row that was never in reverse video.
TEST(Monitor, ReverseVideoGlyphMovesWithAScroll) {
  QuietHost host;
  Pc pc(PcConfig{24, 6, 16, 0, 0, false}, host);
  auto font = font_with({{986, patterned(1)}});
  Monitor live(*font);
  pc.bios_scroll_down(0, 0x70, 1, 0, 5, 23);
  // Black through the bit mask, the grey kept from the latches.
  pc.port_out16(0x3CE, 0x0005);
  pc.port_out16(0x3CE, 0x0000);
  pc.port_out16(0x3CE, 0x0F01);
  const Glyph glyph = patterned(1);
  for (int r = 0; r < 16; ++r) {
    for (int half = 0; half < 2; ++half) {
      const auto offset = static_cast<uint16_t>((16 + r) * pc.bytes_per_line() + 4 + half);
      const auto bits = static_cast<uint8_t>(half ? glyph[static_cast<size_t>(r)] >> 8
                                                  : glyph[static_cast<size_t>(r)] & 0xFF);
      pc.port_out16(0x3CE, static_cast<uint16_t>(bits << 8 | 0x08));
      pc.memory_read8(0xA000, offset);
      pc.memory_write8(0xA000, offset, 0);
    }
  }
  pc.port_out16(0x3CE, 0xFF08);
  // Read before the font is known, the pair is read again from its moved
  // dots once it is.
  font->loaded = false;
  live.update(pc);
  pc.bios_scroll_up(1, 0x07, 0, 0, 5, 23);
  live.update(pc);
  font->loaded = true;
  live.update(pc);
  EXPECT_TRUE(same_glyphs(live.glyphs(), live.recogniser().recognise(pc)));
  ASSERT_EQ(live.glyphs().size(), 1u);
  EXPECT_EQ(live.glyphs()[0].row, 0);
  EXPECT_EQ(live.glyphs()[0].column, 4);
}

// On the palmtop a pair's lines cross two cell rows: a glyph whose dots all
// lie in the lower row goes when that row is cleared, and the upper row,
// none of whose cells changed, reads as new.
TEST(Monitor, AGlyphGoneWithTheRowBelowRenewsItsRow) {
  QuietHost host;
  Pc pc({24, 6, 8, 0, 0, true}, host);
  Glyph low{};  // dots in lines 8-15 only
  for (size_t line = 8; line < 16; ++line) low[line] = patterned(1)[line];
  auto font = font_with({{986, low}});
  Monitor live(*font);
  pc.console_clear();
  for (int column : {4, 18}) {  // either side of the sixteen pairs cleared at once
    paint(pc, column, 1, low);
    live.update(pc);
    ASSERT_EQ(live.row_glyphs(1).size(), 1u) << column;
    const uint64_t before = live.row_version(1);
    pc.bios_scroll_up(0, 0x07, 2, 0, 2, 23);  // row 2 cleared
    live.update(pc);
    EXPECT_TRUE(live.row_glyphs(1).empty()) << column;
    EXPECT_NE(live.row_version(1), before) << column;
  }
}

// The same when the glyph becomes another one at its place.
TEST(Monitor, AGlyphChangedByTheRowBelowRenewsItsRow) {
  QuietHost host;
  Pc pc({24, 6, 8, 0, 0, true}, host);
  Glyph top{}, whole{};  // dots in lines 0-7 only, and in all lines
  for (size_t line = 0; line < 16; ++line) {
    whole[line] = patterned(1)[line];
    if (line < 8) top[line] = whole[line];
  }
  auto font = font_with({{986, top}, {987, whole}});
  Monitor live(*font);
  pc.console_clear();
  paint(pc, 4, 1, whole);
  live.update(pc);
  ASSERT_EQ(live.row_glyphs(1).size(), 1u);
  EXPECT_EQ(live.row_glyphs(1)[0].slot, 987);
  const uint64_t before = live.row_version(1);
  pc.bios_scroll_up(0, 0x07, 2, 0, 2, 23);  // row 2 cleared
  live.update(pc);
  ASSERT_EQ(live.row_glyphs(1).size(), 1u);
  EXPECT_EQ(live.row_glyphs(1)[0].slot, 986);
  EXPECT_NE(live.row_version(1), before);
}

TEST(Monitor, ReadsExactlyTheChangedCellsAndNothingWhenNothingChanged) {
  QuietHost host;
  Pc pc({20, 4, 16, 0, 0, false}, host);
  auto font = font_with({{986, patterned(1)}});
  Monitor live(*font);
  pc.console_clear();
  EXPECT_EQ(live.update(pc).size(), 80u);  // the first reading reads everything
  EXPECT_TRUE(live.update(pc).empty());

  paint(pc, 6, 2, patterned(1));
  EXPECT_EQ(live.update(pc), (std::vector<int>{2 * 20 + 6, 2 * 20 + 7}));
  ASSERT_EQ(live.glyphs().size(), 1u);
  EXPECT_EQ(live.glyphs()[0].column, 6);

  pc.bios_set_cursor(1, 3);
  pc.console_write('x');
  EXPECT_EQ(live.update(pc), (std::vector<int>{1 * 20 + 3}));
  EXPECT_EQ(live.console().at(1, 3).character, U'x');
  EXPECT_EQ(live.glyphs().size(), 1u);
  EXPECT_TRUE(live.update(pc).empty());
}

TEST(Monitor, FollowsScrollsWithoutReadingTheMovedCells) {
  QuietHost host;
  Pc pc({20, 5, 16, 0, 0, false}, host);
  auto font = font_with({{986, patterned(1)}, {987, patterned(2)}});
  Monitor live(*font);
  const GlyphRecogniser& recogniser = live.recogniser();
  pc.console_clear();
  paint(pc, 4, 1, patterned(1));  // inside the window below
  paint(pc, 1, 2, patterned(2));  // across its left edge
  live.update(pc);
  ASSERT_EQ(live.glyphs().size(), 2u);

  // Rows 1-3, columns 2-9, down by one: row 1 is freed, the rest moves.
  pc.bios_scroll_down(1, 0x00, 1, 2, 3, 9);
  std::vector<int> freed;
  for (int column = 2; column <= 9; ++column) freed.push_back(1 * 20 + column);
  EXPECT_EQ(live.update(pc), freed);
  // The glyph inside went down with its cells; the one across the edge is
  // broken (its right half moved away).
  ASSERT_EQ(live.glyphs().size(), 1u);
  EXPECT_EQ(live.glyphs()[0].row, 2);
  EXPECT_EQ(live.glyphs()[0].column, 4);
  expect_whole_reading(live, pc, recogniser, 0);
}

}  // namespace
}  // namespace vokri
