// Searching as a user does it: / ? n N at the bottom-row prompt, typed as
// Unicode, found in the text's reading and put on the top text row.
#include <gtest/gtest.h>

#include "tests/whole/whole_support.h"

namespace vokri::testing {
namespace {

std::string sample(const std::string& name) {
  return std::string(VOKRI_SOURCE_DIR) + "/samples/" + name;
}

struct Search {
  const char* name;
  const char* file;  // a sample
  const char* keys;  // before the snap
  const char* top;   // the status line's top line then
  const char* row1;  // the start of the top text row, as the monitor shows it
};

class SearchSamples : public ::testing::TestWithParam<Search> {};

TEST_P(SearchSamples, LandsTheMatchOnTheTopRow) {
  const Search& c = GetParam();
  SimRun run;
  run.keys(std::string(c.keys) + " snap Esc");
  ASSERT_EQ(run.run({font_option(), sample(c.file)}), 0);
  const Snapshot& s = run.screens[0];
  EXPECT_EQ(shown_top_line(s), c.top);
  EXPECT_EQ(s.view[1].substr(0, std::string(c.row1).size()), c.row1);
  EXPECT_NE(s.view[24].find("終了"), std::string::npos) << "labels back: " << s.view[24];
}

INSTANTIATE_TEST_SUITE_P(
    Samples, SearchSamples,
    ::testing::Values(
        Search{"Korean", "ks-euc.txt", "/ type:호랑이 Enter", "  11", "옛날 옛적에 호랑이가"},
        Search{"KoreanNext", "ks-euc.txt", "/ type:호랑이 Enter n", "  14", "첫째 고개에서"},
        Search{"KoreanBackward", "ks-euc.txt", "/ type:둘째 Enter ? type:호랑이 Enter", "  14",
               "첫째 고개에서"},
        Search{"KoreanPrevious", "ks-euc.txt", "/ type:호랑이 Enter n N", "  11", "옛날"},
        Search{"Japanese", "sjis-text.txt", "/ type:カタカナ Enter", "   2", "漢字、"},
        Search{"AsciiEitherCase", "sjis-text.txt", "/ type:text Enter", "   1", "ハングルを"},
        Search{"InsideAHangulStretch", "an-markers.txt", "/ type:감사 Enter", "   1",
               "ありがとうは「감사"},
        Search{"StretchAcrossLines", "an-markers.txt", "/ type:둘째 Enter", "   5", "둘째 줄까지"},
        Search{"KwCodes", "kw-codes.txt", "F1 F1 / type:세종대왕 Enter", "   3", "한글은 조선의"},
        // An empty text searches for the last one again.
        Search{"EmptyRepeats", "ks-euc.txt", "/ type:호랑이 Enter / Enter", "  14", "첫째"}),
    [](const ::testing::TestParamInfo<Search>& param) { return std::string(param.param.name); });

TEST(SearchView, MatchedTextAndGlyphsAreBlackOnWhite) {
  SimRun run;
  run.keys("/ type:は「감 Enter snap Esc");
  ASSERT_EQ(run.run({font_option(), sample("an-markers.txt")}), 0);
  const Snapshot& s = run.screens[0];
  ASSERT_EQ(s.view[1].find("ありがとうは「감사"), 0u);
  // は and 「 are console text at columns 10 to 13; 감 a glyph at 14, still
  // read as one.
  for (int column : {10, 11, 12, 13, 14, 15}) EXPECT_EQ(attribute_at(s, 1, column), 0x70) << column;
  for (int column : {8, 16, 17}) EXPECT_EQ(attribute_at(s, 1, column), 0x07) << column;
  EXPECT_NE(slot_at(s, 1, 14), -1);
}

// Every match the page shows is marked, the one on the top row and those
// below it, as far as a page and a line move bring them.
TEST(SearchView, EveryMatchOnThePageIsMarked) {
  SimRun run;
  run.keys("/ type:호랑이 Enter snap Up snap PgUp snap Esc");
  ASSERT_EQ(run.run({font_option(), sample("ks-euc.txt")}), 0);
  for (size_t n = 0; n < 3; ++n) {
    const Snapshot& s = run.screens[n];
    std::vector<int> marked_rows, plain_rows;
    for (size_t row = 1; row + 1 < s.view.size(); ++row) {
      size_t at = s.view[row].find("호랑이");
      if (at == std::string::npos) continue;
      // Hangul before the match: three bytes and two columns each.
      std::string before = s.view[row].substr(0, at);
      int column = 0;
      for (size_t i = 0; i < before.size(); i += (before[i] & 0x80) ? 3 : 1)
        column += (before[i] & 0x80) ? 2 : 1;
      bool marked = true;
      for (int c = column; c < column + 6; ++c)
        marked = marked && attribute_at(s, static_cast<int>(row), c) == 0x70;
      (marked ? marked_rows : plain_rows).push_back(static_cast<int>(row));
      EXPECT_EQ(attribute_at(s, static_cast<int>(row), column + 6), 0x07) << n << " row " << row;
    }
    EXPECT_GE(marked_rows.size(), n == 2 ? 1u : 3u) << "snap " << n;
    EXPECT_TRUE(plain_rows.empty()) << "snap " << n << ", row " << plain_rows.front();
  }
}

TEST(SearchView, AMatchAcrossARowCut) {
  // 78 columns of x, then the word: its first two letters end row 1.
  TempFile text("first\n" + std::string(78, 'x') + "needle and more\nlast\n", "cut.txt");
  SimRun run;
  run.keys("/ type:NEEDLE Enter snap Esc");
  ASSERT_EQ(run.run({font_option(), text.path()}), 0);
  const Snapshot& s = run.screens[0];
  EXPECT_EQ(shown_top_line(s), "   1") << "the row where the match starts";
  EXPECT_EQ(s.text[2].substr(0, 4), "edle");
  for (auto [row, column] : {std::pair{1, 78}, {1, 79}, {2, 0}, {2, 3}})
    EXPECT_EQ(attribute_at(s, row, column), 0x70) << row << "," << column;
  EXPECT_EQ(attribute_at(s, 2, 4), 0x07);
}

TEST(SearchView, NotFoundSaysSoAndLeavesThePage) {
  SimRun run;
  run.keys("Down / type:없는말 Enter snap Down snap Esc");
  ASSERT_EQ(run.run({font_option(), sample("ks-euc.txt")}), 0);
  const Snapshot& s = run.screens[0];
  EXPECT_EQ(shown_top_line(s), "   1");
  EXPECT_EQ(s.view[24].substr(0, 17), "Pattern not found");
  EXPECT_NE(s.view[24].find("찾지 못했습니다"), std::string::npos);
  // The next key gives the labels back and does its own work.
  EXPECT_NE(run.screens[1].view[24].find("終了"), std::string::npos);
  EXPECT_EQ(shown_top_line(run.screens[1]), "   2");
}

TEST(SearchView, WrapsAtTheEndAndAtTheStart) {
  SimRun run;
  // 호랑이 is on rows 11, 14 and 17; 17 is past the last full page (11),
  // and still goes to the top row.
  run.keys("/ type:호랑이 Enter n n snap n snap N snap Esc");
  ASSERT_EQ(run.run({font_option(), sample("ks-euc.txt")}), 0);
  EXPECT_EQ(shown_top_line(run.screens[0]), "  17");
  EXPECT_EQ(run.screens[0].view[1].find("둘째 고개에서도"), 0u);
  EXPECT_EQ(run.screens[0].text[18], std::string(80, ' ')) << "rows after the end stay blank";
  EXPECT_EQ(shown_top_line(run.screens[1]), "  11");
  EXPECT_NE(run.screens[1].view[24].find("from the top"), std::string::npos);
  EXPECT_EQ(shown_top_line(run.screens[2]), "  17");
  EXPECT_NE(run.screens[2].view[24].find("from the end"), std::string::npos);
}

TEST(SearchPrompt, EchoesEditsAndCancels) {
  SimRun run;
  run.keys("PgDn / type:a호b snap 0x08 snap Esc snap n snap Esc");
  ASSERT_EQ(run.run({font_option(), sample("ks-euc.txt")}), 0);
  const Snapshot& typed = run.screens[0];
  EXPECT_EQ(typed.view[24].substr(0, 6), "/a호b");
  EXPECT_NE(slot_at(typed, 24, 2), -1) << "Hangul is painted as a glyph";
  EXPECT_EQ(run.screens[1].view[24].substr(0, 6), "/a호 ");
  // Esc: the labels back, the page and the top line as they were.
  const Snapshot& cancelled = run.screens[2];
  EXPECT_NE(cancelled.view[24].find("終了"), std::string::npos);
  EXPECT_EQ(shown_top_line(cancelled), "  11");
  EXPECT_EQ(cancelled.view[1], run.screens[0].view[1]);
  // Nothing was searched for, so n has nothing to repeat.
  EXPECT_EQ(shown_top_line(run.screens[3]), "  11");
}

}  // namespace
}  // namespace vokri::testing
