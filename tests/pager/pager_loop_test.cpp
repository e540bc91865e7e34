
#include "tests/display/system_fixture.h"

namespace vokri::testing {
namespace {

const std::vector<uint8_t> kDown{0x00, 0x50};
const std::vector<uint8_t> kUp{0x00, 0x48};
const std::vector<uint8_t> kPageDown{0x00, 0x51};
const std::vector<uint8_t> kPageUp{0x00, 0x49};
const std::vector<uint8_t> kEsc{0x1B};

std::string memory_marks(int count) {
  std::string marks;
  for (int i = 0; i < count; ++i) marks += "{M}";
  return marks;
}

class PagerTest : public SystemTest {
 protected:
  PagerTest() {
    system->settings.text_mode = MODE_AN;
    set_marker_style(*system, 0);
  }

  void press(const std::vector<uint8_t>& key, int times = 1) {
    for (int i = 0; i < times; ++i)
      services.keys.insert(services.keys.end(), key.begin(), key.end());
  }

  // Runs until the keys run out (124) or the program ends.
  int run() {
    return exit_code_of([&] { run_pager(*system); });
  }

  // Every number that show_line_number wrote, in order.
  std::vector<int> shown_line_numbers() const {
    const std::string field = "{C 0,20}\x1b[47m\x1b[30m";
    std::vector<int> numbers;
    for (size_t at = services.trace.find(field); at != std::string::npos;
         at = services.trace.find(field, at + 1)) {
      numbers.push_back(std::stoi(services.trace.substr(at + field.size(), 4)));
    }
    return numbers;
  }

  std::string trace_after_last_scroll() const {
    return services.trace.substr(services.trace.rfind("{SCROLL}"));
  }
};

TEST_F(PagerTest, PagesThroughAHundredLines) {
  set_numbered_text(100);
  press(kPageDown, 5);
  press(kPageUp, 5);
  EXPECT_EQ(run(), 124);
  EXPECT_EQ(shown_line_numbers(), (std::vector<int>{0, 22, 44, 66, 77, 55, 33, 11, 0}));
  EXPECT_EQ(services.clears, 9);
  EXPECT_TRUE(services.scrolls.empty());
}

TEST_F(PagerTest, PageShowsTopLineOnRowOneAndLastOnRow23) {
  set_numbered_text(100);
  press(kPageDown, 4);
  run();
  std::string last_page = services.trace.substr(services.trace.rfind("{CLEAR}"));
  EXPECT_NE(last_page.find("{C 1,0}line 77{C 2,0}line 78"), std::string::npos);
  EXPECT_NE(last_page.find("{C 23,0}line 99"), std::string::npos);
  EXPECT_EQ(last_page.find("{C 24,0}"), std::string::npos);
}

TEST_F(PagerTest, LineDownAt76DrawsLine99AndStopsAt77) {
  set_numbered_text(100);
  press(kPageDown, 4);
  press(kUp);
  press(kDown, 2);
  run();
  EXPECT_EQ(system->pager.top_line, 77);
  ASSERT_EQ(services.scrolls.size(), 2u);
  EXPECT_FALSE(services.scrolls[0].up);
  EXPECT_TRUE(services.scrolls[1].up);
  EXPECT_EQ(trace_after_last_scroll(),
            "{SCROLL}{C 0,20}\x1b[47m\x1b[30m  77\x1b[0m{C 23,0}line 99");
  EXPECT_EQ(services.clears, 5);
}

TEST_F(PagerTest, LineDownComposesFromTheRecordedState) {
  std::vector<std::string> lines(30, "x\n");
  lines[22] = "[:\n";        // every row after it starts with Hangul on
  lines[23] = "\x88\x9f\n";  // painted only while Hangul is on
  set_text(lines);
  // Whatever the flag holds after the page, the row's state decides.
  services.before_key = [&](int) { system->text.hangul_on = 0; };
  press(kDown);
  run();
  const RowTable& rows = system->text.line_table;
  EXPECT_EQ(line_state(rows, 22), 0);
  for (int32_t k = 23; k < 30; ++k) EXPECT_EQ(line_state(rows, k), 1) << k;
  EXPECT_TRUE(trace_after_last_scroll().ends_with("{C 23,0}  " + memory_marks(32)));
}

TEST_F(PagerTest, LineUpStartsFromItsRowsState) {
  std::vector<std::string> lines(30, "x\n");
  lines[0] = "\x88\x9f\n";
  set_text(lines);
  services.before_key = [&](int reads) {
    if (reads == 1) set_line_state(system->text.line_table, 0, 1);  // after the Down
  };
  press(kDown);
  press(kUp);
  run();
  EXPECT_EQ(line_state(system->text.line_table, 1), 0);
  std::string tail = trace_after_last_scroll();
  EXPECT_TRUE(tail.ends_with("   0\x1b[0m{C 1,0}  " + memory_marks(32))) << tail;
}

// A page starts from its top row's state, not from the flag the last page left.
TEST_F(PagerTest, PageUpComposesFromTheTopRowsState) {
  std::vector<std::string> lines(40, "x\n");
  lines[0] = "\x88\x9f\n";
  lines[5] = "[:\n";  // never closed: the page at 22 ends with Hangul on
  set_text(lines);
  press(kPageDown);
  press(kPageUp);
  run();
  std::string last_page = services.trace.substr(services.trace.rfind("{CLEAR}"));
  EXPECT_NE(last_page.find("{C 1,0}\x88\x9f{C 2,0}"), std::string::npos) << last_page;
}

// In TEXT the markers mean nothing, so no row starts with Hangul on; back in
// AN the states are the text's own again.
TEST_F(PagerTest, ModeChangeCutsTheStatesAgain) {
  std::vector<std::string> lines(30, "x\n");
  lines[0] = "[:\n";
  lines[3] = ":]\n";
  set_text(lines);
  const RowTable& rows = system->text.line_table;
  services.before_key = [&](int reads) {
    if (reads != 2) return;  // after the first switch
    EXPECT_EQ(system->settings.text_mode, MODE_TEXT);
    for (int32_t k = 0; k < 30; ++k) EXPECT_EQ(line_state(rows, k), 0) << k;
  };
  press(kDown);
  press({'t'}, 4);
  run();
  EXPECT_EQ(system->settings.text_mode, MODE_AN);
  EXPECT_EQ(system->pager.top_line, 1);
  EXPECT_EQ(line_state(rows, 0), 0);
  for (int32_t k = 1; k <= 3; ++k) EXPECT_EQ(line_state(rows, k), 1) << k;
  EXPECT_EQ(line_state(rows, 4), 0);
}

// Markers take no column in AN: the same line of 81 bytes is one row there
// and two in the other modes, and in AN with a marker style that does not
// hide "[:". The top row after a switch holds the byte that was at the top.
TEST_F(PagerTest, SwitchesKeepTheTopAtTheSamePlaceInTheText) {
  set_text(std::vector<std::string>(60, "[:" + std::string(78, 'a') + ":]\n"));
  ASSERT_EQ(last_line(system->text.line_table), 59);
  press(kPageDown);        // top 22
  press(kDown);            // 23
  press({'t'});            // TEXT: line 23 is rows 46 and 47
  press({'t'}, 3);         // KW, KS, then AN again
  press({0x00, 0x3C}, 2);  // "[" hides one byte; "{" none
  run();
  EXPECT_EQ(shown_line_numbers(), (std::vector<int>{0, 22, 23, 46, 46, 46, 23, 23, 46}));
  EXPECT_NE(services.console.find("   0/ 119 "), std::string::npos);
  EXPECT_NE(services.console.find("   0/  59 "), std::string::npos);
}

TEST_F(PagerTest, ModeAndMarkerCyclesRedrawAndReturn) {
  set_numbered_text(3);
  press({'t'});
  press({0x00, 0x3B});
  press({'T'}, 2);
  press({0x00, 0x3C}, 3);
  run();
  EXPECT_EQ(services.clears, 8);
  EXPECT_EQ(system->settings.text_mode, MODE_AN);
  EXPECT_EQ(system->settings.marker_style, 0);
  EXPECT_NE(services.console.find("\x1b[30m TEXT \x1b[0m"), std::string::npos);
  EXPECT_NE(services.console.find("\x1b[30m{     \x1b[0m"), std::string::npos);
}

TEST_F(PagerTest, QuitResetsDisplayAndEndsWithZero) {
  for (const auto& key : {kEsc, std::vector<uint8_t>{0x00, 0x44}}) {
    services.port_writes.clear();
    services.clears = 0;
    services.typematic.reset();
    set_numbered_text(3);
    press(key);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(services.clears, 2);
    ASSERT_TRUE(services.typematic.has_value());
    ASSERT_GE(services.port_writes.size(), 5u);
    EXPECT_EQ(services.port_writes.back().value, 0xFF08);
  }
}

struct ShortText {
  int lines;
  int clears;
};

class ShortTextTest : public PagerTest, public ::testing::WithParamInterface<ShortText> {};

// Only a page down of a text shorter than the text area draws (the same page).
TEST_P(ShortTextTest, MovementsAreIgnored) {
  set_numbered_text(GetParam().lines);
  press(kDown);
  press(kUp);
  press(kPageUp);
  press(kPageDown);
  run();
  EXPECT_EQ(services.clears, GetParam().clears);
  EXPECT_TRUE(services.scrolls.empty());
  EXPECT_EQ(system->pager.top_line, 0);
}

INSTANTIATE_TEST_SUITE_P(Texts, ShortTextTest,
                         ::testing::Values(ShortText{0, 2}, ShortText{5, 2}, ShortText{23, 1}));

TEST_F(PagerTest, EmptyTextDrawsOnlyTheFrame) {
  set_text({});
  press(kPageDown);
  run();
  EXPECT_EQ(services.trace.find("{C 1,"), std::string::npos);
  EXPECT_EQ(shown_line_numbers(), (std::vector<int>{0, 0}));
}

TEST_F(PagerTest, OneTextRowPagesByOneLine) {
  geometry().last_row = 2;
  set_numbered_text(5);
  press(kPageDown, 5);
  press(kUp);
  press(kDown, 2);
  run();
  EXPECT_EQ(shown_line_numbers(), (std::vector<int>{0, 1, 2, 3, 4, 3, 4}));
  ASSERT_EQ(services.scrolls.size(), 2u);
  for (const auto& s : services.scrolls) {
    EXPECT_EQ(s.top, 1);
    EXPECT_EQ(s.bottom, 1);
  }
  EXPECT_NE(trace_after_last_scroll().find("{C 1,0}line 4"), std::string::npos);
}

class NoTextRowTest : public PagerTest, public ::testing::WithParamInterface<int16_t> {};

TEST_P(NoTextRowTest, TakesOnlyQuitModeAndMarker) {
  geometry().last_row = GetParam();
  set_numbered_text(5);
  press(kDown);
  press(kUp);
  press(kPageDown);
  press(kPageUp);
  press({'t'});
  press({0x00, 0x3C});
  press(kEsc);
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(services.scrolls.empty());
  EXPECT_EQ(services.clears, 4);
  EXPECT_EQ(services.console.find("line"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Screens, NoTextRowTest, ::testing::Values(1, 0, -1));

}  // namespace
}  // namespace vokri::testing
