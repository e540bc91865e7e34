// Getting to a place: first and last page, a line by its number, and the
// help over the page.
#include <gtest/gtest.h>

#include "tests/whole/whole_support.h"

namespace vokri::testing {
namespace {

struct PlaceCase {
  const char* keys;
  const char* top;  // the status line's top line after them
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.keys; }

class Places : public ::testing::TestWithParam<PlaceCase> {};

// 100 lines on 23 text rows: the last page starts at line 77.
TEST_P(Places, KeysLandOnTheirPage) {
  TempFile text(numbered_lines(100), "a.txt");
  SimRun run;
  run.keys(std::string(GetParam().keys) + " snap Esc");
  ASSERT_EQ(run.run({font_option(), text.path()}), 0);
  EXPECT_EQ(shown_top_line(run.screens[0]), GetParam().top);
}

INSTANTIATE_TEST_SUITE_P(Keys, Places,
                         ::testing::Values(PlaceCase{"End", "  77"}, PlaceCase{"G", "  77"},
                                           PlaceCase{"PgDn PgDn Home", "   0"},
                                           PlaceCase{"End g", "   0"},
                                           // A number counts lines from 1.
                                           PlaceCase{"5 0 g", "  49"}, PlaceCase{"1 g", "   0"},
                                           PlaceCase{"0 g", "   0"}, PlaceCase{"5 0 G", "  49"},
                                           // Past the last page, the last page.
                                           PlaceCase{"9 9 g", "  77"},
                                           PlaceCase{"9 9 9 9 9 9 9 9 9 9 9 9 9 9 g", "  77"},
                                           // Another key between drops the number.
                                           PlaceCase{"5 x g", "   0"},
                                           PlaceCase{"5 Down Down G", "  77"}));

TEST(Places, ShiftDoesNotRepeatAJump) {
  TempFile text(numbered_lines(100), "a.txt");
  SimRun run;
  run.keys("G shift:3 snap Up snap Esc");
  ASSERT_EQ(run.run({font_option(), text.path()}), 0);
  EXPECT_EQ(shown_top_line(run.screens[0]), "  77");
  EXPECT_EQ(shown_top_line(run.screens[1]), "  76");
}

TEST(Help, ShownOverThePageUntilAnyKey) {
  TempFile text(numbered_lines(100), "a.txt");
  SimRun run;
  run.keys("PgDn h snap Down snap F9 snap Esc snap Esc");
  ASSERT_EQ(run.run({font_option(), text.path()}), 0);
  const Snapshot& help = run.screens[0];
  EXPECT_EQ(help.text[2].substr(0, 32), "  PgDn Right Space ^F next page ");
  EXPECT_EQ(help.text[0].substr(0, 10), "Kulbitanso") << "the frame stays";
  // The Korean words are glyphs: 다음 쪽 beside "next page".
  EXPECT_EQ(help.view[2].substr(43, 10), "다음 쪽");
  EXPECT_NE(slot_at(help, 2, 43), -1);
  // The key that takes the help away does nothing else.
  EXPECT_EQ(run.screens[1].text[1].substr(0, 7), "line 22");
  EXPECT_EQ(shown_top_line(run.screens[1]), "  22");
  EXPECT_EQ(run.screens[2].text[2], help.text[2]) << "F9 shows it too";
  EXPECT_EQ(run.screens[3].text[1].substr(0, 7), "line 22") << "Esc only closes the help";
}

// Whatever the width, every key and its words are there whole: a line
// whose Korean doesn't fit beside its English gets a row of its own.
TEST(Help, EveryLineWholeOnNarrowScreens) {
  TempFile text(numbered_lines(100), "a.txt");
  for (PcConfig screen :
       {PcConfig{.columns = 80, .rows = 25}, PcConfig{.columns = 60, .rows = 20}}) {
    SimRun run(screen);
    run.keys("h snap Esc Esc");
    ASSERT_EQ(run.run({font_option(), text.path()}), 0);
    const Snapshot& help = run.screens[0];
    std::string all;
    for (const std::string& row : help.view) all += row + "\n";
    for (const char* words :
         {"q Q Esc F10", "quit", "^L", "redraw the screen", "b ^B", "다음, 이전 찾기",
          "back to the text", "아무 키나 누르면 본문으로 돌아갑니다", "화면 다시 그리기"})
      EXPECT_NE(all.find(words), std::string::npos) << screen.columns << ": " << words << "\n"
                                                    << all;
    EXPECT_NE(help.text.back().find("終了"), std::string::npos)
        << screen.columns << " keeps the quit label";
  }
}

}  // namespace
}  // namespace vokri::testing
