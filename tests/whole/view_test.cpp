// Viewing as a user sees it: the frame, Hangul painted where the text mode
// and markers say, paging, and the switches of the bottom row.
#include <gtest/gtest.h>

#include "tests/whole/whole_support.h"

namespace vokri::testing {
namespace {

TEST(View, FrameShowsNameLinesAndLabelsInBlackOnWhite) {
  TempFile text(numbered_lines(100), "a.txt");
  SimRun run;
  run.keys("snap Esc");
  ASSERT_EQ(run.run({font_option(), text.path()}), 0);
  const Snapshot& s = run.screens[0];
  EXPECT_EQ(s.text[0].substr(0, 30), "Kulbitanso ver 1.01    0/  99 ");
  EXPECT_EQ(attribute_at(s, 0, 0), 0x70);
  EXPECT_EQ(attribute_at(s, 0, 77), 0x70);
  for (int column : {1, 8, 15, 22, 30, 37, 44, 51, 59, 66})
    EXPECT_EQ(attribute_at(s, 24, column), 0x70) << column;
  for (int column : {0, 7, 14, 21, 28, 29, 72})
    EXPECT_EQ(attribute_at(s, 24, column), 0x07) << column;
  EXPECT_EQ(s.text[1].substr(0, 6), "line 0");
  EXPECT_EQ(s.text[23].substr(0, 7), "line 22");
  // The screen is left blank on quitting.
  EXPECT_EQ(run.screens.back().text[0], std::string(80, ' '));
}

// A UTF-8 file name: its Japanese as console text, its Hangul as glyphs
// black on white like the line, anything else as '?'; and at 60 columns the
// name's own part stays whole while it fits.
TEST(View, StatusLineShowsAUtf8Name) {
  TempFile text("x\n", "편지-手紙-\xf0\x9f\x98\x80.txt");
  for (int columns : {80, 60}) {
    SimRun run(PcConfig{.columns = columns, .rows = 25});
    run.keys("snap Esc");
    ASSERT_EQ(run.run({font_option(), text.path()}), 0);
    const Snapshot& s = run.screens[0];
    EXPECT_NE(s.view[0].find("/편지-手紙-?.txt   "), std::string::npos) << s.view[0];
    int glyphs = 0;
    for (const RecognisedGlyph& g : s.glyphs) {
      if (g.row != 0) continue;
      ++glyphs;
      EXPECT_EQ(attribute_at(s, 0, g.column), 0x70);
    }
    EXPECT_EQ(glyphs, 2) << columns;
  }
}

// On cells of 8 scan lines a glyph on the last text row reaches into the
// labels' reverse video below; it still reads as itself.
TEST(View, GlyphOverTheLabelsOnShortCells) {
  SimRun run(PcConfig{.columns = 80, .rows = 25, .cell_height = 8});
  run.keys("snap Esc");
  ASSERT_EQ(run.run({font_option(), std::string(VOKRI_SOURCE_DIR) + "/samples/ks-euc.txt"}), 0);
  EXPECT_EQ(run.screens[0].view[23].find("문 밖에서 누가 문을 두드렸습니다."), 0u)
      << run.screens[0].view[23];
}

TEST(View, MarkedHangulIsPaintedAndMarkersAreHidden) {
  // "ab[:" two font codes ":]cd", then a line with Hangul left on.
  TempFile text("ab[:\x88\x9f\x88\xa0:]cd\n[:\x88\x9f\n\x88\xa0:]x\n", "m.txt");
  SimRun run;
  run.keys("snap Esc");
  ASSERT_EQ(run.run({font_option(), "-an", text.path()}), 0);
  const Snapshot& s = run.screens[0];
  EXPECT_EQ(s.text[1].substr(0, 8), "ab    cd");
  EXPECT_EQ(slot_at(s, 1, 2), 986);
  EXPECT_EQ(slot_at(s, 1, 4), 987);
  EXPECT_EQ(slot_at(s, 2, 0), 986);
  // Hangul carried over from the line above.
  EXPECT_EQ(slot_at(s, 3, 0), 987);
  EXPECT_EQ(s.text[3].substr(0, 3), "  x");
}

TEST(View, KsTextConvertsPairsAndAGlyphGoesWholeToTheNextRow) {
  std::string line = "\xb0\xa1\xb1\x41";  // slots 986 and 1052
  std::string edge = std::string(78, 'a') + "\xb0\xa1\n" + std::string(79, 'b') + "\xb0\xa1\n";
  TempFile text(line + "\n" + edge, "k.txt");
  SimRun run;
  run.keys("snap Esc");
  ASSERT_EQ(run.run({font_option(), "-ks", text.path()}), 0);
  const Snapshot& s = run.screens[0];
  EXPECT_EQ(slot_at(s, 1, 0), 986);
  EXPECT_EQ(slot_at(s, 1, 2), 1052);
  // A full row takes its line feed; a glyph that would start in the last
  // column starts the next row.
  EXPECT_EQ(slot_at(s, 2, 78), 986);
  EXPECT_EQ(s.text[3], std::string(79, 'b') + " ");
  EXPECT_EQ(slot_at(s, 3, 79), -1);
  EXPECT_EQ(slot_at(s, 4, 0), 986);
  EXPECT_EQ(s.text[5], std::string(80, ' '));
}

TEST(View, DetectionPicksTheModeTheLabelNames) {
  struct Case {
    std::string text;
    const char* label;
  } cases[] = {
      {"plain ascii\n", " ＫＷ "},
      {std::string(999, '\n') + "\x82\xa0\n", " ＡＮ "},
      {"\xb1\xb2 then \x82\xa0\n", " ＫＳ "},
  };
  for (const Case& c : cases) {
    TempFile text(c.text, "d.txt");
    SimRun run;
    run.keys("snap Esc");
    ASSERT_EQ(run.run({font_option(), text.path()}), 0);
    EXPECT_EQ(run.screens[0].text[24].find(c.label), 1u) << c.label;
  }
}

TEST(View, PagingFollowsThePageStep) {
  TempFile text(numbered_lines(100), "p.txt");
  SimRun run;
  run.keys(
      "PgDn snap PgDn snap PgDn snap PgDn snap PgDn snap "
      "PgUp snap PgUp snap PgUp snap PgUp snap PgUp snap Esc");
  ASSERT_EQ(run.run({font_option(), text.path()}), 0);
  std::vector<std::string> tops;
  for (size_t i = 0; i + 1 < run.screens.size(); ++i)
    tops.push_back(shown_top_line(run.screens[i]));
  EXPECT_EQ(tops, (std::vector<std::string>{"  22", "  44", "  66", "  77", "  77", "  55", "  33",
                                            "  11", "   0", "   0"}));
  EXPECT_EQ(run.screens[3].text[23].substr(0, 7), "line 99");
}

TEST(View, LineDownComposesTheNewLineFromTheRecordedHangulState) {
  // The on-marker is on line 0; line 23 comes into view with one Down.
  std::string text = "[:\n" + numbered_lines(22) + "\x88\x9f\n";
  TempFile file(text, "s.txt");
  SimRun run;
  run.keys("Down snap Up snap Esc");
  ASSERT_EQ(run.run({font_option(), "-an", file.path()}), 0);
  EXPECT_EQ(shown_top_line(run.screens[0]), "   1");
  EXPECT_EQ(slot_at(run.screens[0], 23, 0), 986);
  EXPECT_EQ(shown_top_line(run.screens[1]), "   0");
  EXPECT_EQ(run.screens[1].text[1].substr(0, 6), "      ");
  EXPECT_EQ(run.screens[1].text[2].substr(0, 6), "line 0");
}

TEST(View, ModeAndMarkerSwitchesCycleBack) {
  TempFile text("[\x88\x9f]\n", "c.txt");
  SimRun run;
  run.keys("F1 snap F1 snap F1 snap F1 snap F2 snap F2 snap F2 snap Esc");
  ASSERT_EQ(run.run({font_option(), "-an", text.path()}), 0);
  const char* modes[] = {" TEXT ", " ＫＷ ", " ＫＳ ", " ＡＮ "};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(run.screens[static_cast<size_t>(i)].text[24].find(modes[i]), 1u) << i;
  // Style 1 makes "[" an on-marker: the code between the brackets is a glyph.
  EXPECT_EQ(slot_at(run.screens[4], 1, 0), 986);
  EXPECT_EQ(slot_at(run.screens[6], 1, 1), -1);
  EXPECT_NE(run.screens[6].text[24].find("[:    "), std::string::npos);
}

TEST(View, ShortTextIgnoresMovesAndEmptyTextShowsTheFrame) {
  TempFile text("one\ntwo\n", "short.txt");
  SimRun run;
  run.keys("Down Up PgUp PgDn snap Esc");
  ASSERT_EQ(run.run({font_option(), text.path()}), 0);
  EXPECT_EQ(shown_top_line(run.screens[0]), "   0");
  EXPECT_EQ(run.screens[0].text[2].substr(0, 3), "two");

  TempFile empty("", "empty.txt");
  SimRun empty_run;
  empty_run.keys("PgDn snap Esc");
  ASSERT_EQ(empty_run.run({font_option(), empty.path()}), 0);
  EXPECT_EQ(empty_run.screens[0].text[0].substr(0, 30), "Kulbitanso ver 1.01    0/  -1 ");
  EXPECT_EQ(empty_run.screens[0].text[1], std::string(80, ' '));
}

}  // namespace
}  // namespace vokri::testing
