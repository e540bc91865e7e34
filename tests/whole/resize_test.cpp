// A resize while the bottom row prompts, shows a message or the help is
// up: the page at the new size, then what was there, as it was.
#include <gtest/gtest.h>

#include "tests/whole/whole_support.h"

namespace vokri::testing {
namespace {

std::string sample(const std::string& name) {
  return std::string(VOKRI_SOURCE_DIR) + "/samples/" + name;
}

std::string whole_view(const Snapshot& s) {
  std::string all;
  for (const std::string& row : s.view) all += row + "\n";
  return all;
}

struct ResizeCase {
  const char* name;
  const char* keys;    // a resize, then snap
  int columns, rows;   // the new screen
  const char* bottom;  // the start of the bottom row then
  const char* shown;   // somewhere on the screen then
};

class ResizeKeeps : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(ResizeKeeps, WhatTheScreenHad) {
  const ResizeCase& c = GetParam();
  SimRun run;
  run.keys(std::string(c.keys) + " Esc Esc Esc");
  ASSERT_EQ(run.run({font_option(), sample("ks-euc.txt")}), 0);
  const Snapshot& s = run.screens[0];
  ASSERT_EQ(s.columns, c.columns);
  ASSERT_EQ(s.rows, c.rows);
  EXPECT_EQ(s.text[0].substr(0, 10), "Kulbitanso") << whole_view(s);
  const std::string& bottom = s.view[static_cast<size_t>(c.rows - 1)];
  EXPECT_EQ(bottom.substr(0, std::string(c.bottom).size()), c.bottom) << whole_view(s);
  EXPECT_NE(whole_view(s).find(c.shown), std::string::npos) << whole_view(s);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ResizeKeeps,
    ::testing::Values(
        ResizeCase{"PromptNarrower", "/ type:호랑 resize:60x20 snap", 60, 20, "/호랑", "옛날"},
        ResizeCase{"PromptWider", "? type:호랑 resize:120x40 snap", 120, 40, "?호랑", "옛날"},
        ResizeCase{"PromptTwice", "/ type:호 resize:60x20 resize:80x25 type:랑 snap", 80, 25,
                   "/호랑", "옛날"},
        ResizeCase{"Message", "/ type:없는말 Enter resize:60x20 snap", 60, 20, "Pattern not found",
                   "옛날"},
        ResizeCase{"Help", "h resize:60x20 snap", 60, 20, "", "아무 키나 누르면 본문으로"}),
    [](const ::testing::TestParamInfo<ResizeCase>& param) {
      return std::string(param.param.name);
    });

// The line typed before the resize and after it is searched for whole;
// the help and the message go at the next key as ever.
TEST(Resize, ThePromptGoesOnAndTheNextKeyClears) {
  SimRun run;
  run.keys(
      "/ type:호 resize:60x20 type:랑이 Enter snap h resize:80x25 Down snap "
      "/ type:없는말 Enter resize:60x20 Down snap Esc");
  ASSERT_EQ(run.run({font_option(), sample("ks-euc.txt")}), 0);
  EXPECT_EQ(run.screens[0].view[1].find("옛날 옛적에 호랑이가"), 0u) << whole_view(run.screens[0]);
  EXPECT_NE(run.screens[0].view[19].find("終了"), std::string::npos);
  // Down took the help away and did nothing else.
  EXPECT_EQ(run.screens[1].columns, 80);
  EXPECT_EQ(run.screens[1].view[1].find("옛날 옛적에 호랑이가"), 0u) << whole_view(run.screens[1]);
  EXPECT_EQ(whole_view(run.screens[1]).find("back to the text"), std::string::npos);
  EXPECT_NE(run.screens[2].view[19].find("終了"), std::string::npos)
      << "labels back: " << run.screens[2].view[19];
}

}  // namespace
}  // namespace vokri::testing
