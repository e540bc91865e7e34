#include <gtest/gtest.h>

#include "machine/hardware.h"
#include "tests/support/line_table.h"
#include "tests/support/pc_system.h"
#include "tests/support/system_fixture.h"

namespace vokri::testing {
namespace {

const std::vector<uint8_t> kDown{0x00, 0x50};
const std::vector<uint8_t> kUp{0x00, 0x48};
const std::vector<uint8_t> kPageDown{0x00, 0x51};
const std::vector<uint8_t> kPageUp{0x00, 0x49};
const std::vector<uint8_t> kEsc{0x1B};

// The pager on an emulated PC: what the screen shows at each key read.
class PagerScreenTest : public ::testing::Test {
 protected:
  explicit PagerScreenTest(PcConfig config = {}) : pc_system(config) {
    pc_system.use_numbered_font();
    system->settings.text_mode = MODE_AN;
    set_marker_style(*system, 0);
    pc_system.host.before_key = [this](int reads) {
      tops.push_back(pc_system.shown_top_line());
      if (before_key) before_key(reads);
    };
  }

  void set_text(const std::vector<std::string>& lines) { load_lines(*system, lines); }

  // Keys as the PC keyboard sends them: a character, or 0 and a scan code.
  void press(const std::vector<uint8_t>& key, int times = 1) {
    PcKey k = key.size() == 2 ? PcKey{0, key[1]} : PcKey{key[0], 0};
    for (int i = 0; i < times; ++i) pc_system.host.keys.push_back(k);
  }

  int run() {
    return exit_code_of([&] { run_pager(*system); });
  }

  int slot_at(int row, int column) const {
    for (const auto& g : pc_system.glyphs())
      if (g.row == row && g.column == column) return g.slot;
    return -1;
  }

  PcSystem pc_system;
  System* system = pc_system.system.get();
  std::vector<int> tops;  // the status line's top line at each key read
  std::function<void(int)> before_key;
};

TEST_F(PagerScreenTest, PagesThroughAHundredLines) {
  set_text(numbered_text(100));
  press(kPageDown, 5);
  press(kPageUp, 5);
  EXPECT_EQ(run(), 124);
  EXPECT_EQ(tops, (std::vector<int>{0, 22, 44, 66, 77, 77, 55, 33, 11, 0, 0}));
}

// A host that gives the PC another screen sends a key no keyboard has; the
// page is drawn again at the new size from the same top line, unless the
// taller page would run past the end.
class NewScreenTest : public PagerScreenTest {
 protected:
  void page_down_then_resize(int page_downs, PcConfig screen) {
    set_text(numbered_text(100));
    press(kPageDown, page_downs);
    press({0x00, hw::SCAN_NEW_SCREEN});
    before_key = [=, this](int reads) {
      if (reads == page_downs) pc_system.pc.set_screen(screen);
    };
    run();
  }
  void expect_page(int top, int last_row) {
    EXPECT_EQ(tops.back(), top);
    EXPECT_EQ(pc_system.text(1), "line " + std::to_string(top));
    EXPECT_EQ(pc_system.text(last_row - 1), "line " + std::to_string(top + last_row - 2));
    EXPECT_EQ(pc_system.text(last_row).find(" \xef\xbc\xa1\xef\xbc\xae "), 1u)
        << "the mode label on the new bottom row";
  }
};

TEST_F(NewScreenTest, SmallerKeepsTheTopLine) {
  page_down_then_resize(2, PcConfig{.columns = 60, .rows = 20});
  expect_page(44, 19);
}

TEST_F(NewScreenTest, TallerStopsAtTheEnd) {
  page_down_then_resize(4, PcConfig{.columns = 80, .rows = 51});
  expect_page(51, 50);
}

TEST_F(PagerScreenTest, PageShowsTopLineOnRowOneAndLastOnRow23) {
  set_text(numbered_text(100));
  press(kPageDown, 4);
  run();
  EXPECT_EQ(pc_system.text(1), "line 77");
  EXPECT_EQ(pc_system.text(2), "line 78");
  EXPECT_EQ(pc_system.text(23), "line 99");
  EXPECT_EQ(pc_system.text(24).find("line"), std::string::npos);
}

TEST_F(PagerScreenTest, LineDownAt76DrawsLine99AndStopsAt77) {
  set_text(numbered_text(100));
  press(kPageDown, 4);
  press(kUp);
  press(kDown, 2);
  run();
  EXPECT_EQ(tops, (std::vector<int>{0, 22, 44, 66, 77, 76, 77, 77}));
  EXPECT_EQ(pc_system.text(1), "line 77");
  EXPECT_EQ(pc_system.text(22), "line 98");
  EXPECT_EQ(pc_system.text(23), "line 99");
}

TEST_F(PagerScreenTest, LineDownComposesFromTheRecordedState) {
  std::vector<std::string> lines(30, "x\n");
  lines[22] = "[:\n";        // every row after it starts with Hangul on
  lines[23] = "\x88\x9f\n";  // painted only while Hangul is on
  set_text(lines);
  // Whatever the flag holds after the page, the row's state decides.
  before_key = [&](int) { system->text.hangul_on = 0; };
  press(kDown);
  run();
  const RowTable& rows = system->text.line_table;
  EXPECT_EQ(line_state(rows, 22), 0);
  for (int32_t k = 23; k < 30; ++k) EXPECT_EQ(line_state(rows, k), 1) << k;
  EXPECT_EQ(slot_at(23, 0), 986);
}

TEST_F(PagerScreenTest, LineUpStartsFromItsRowsState) {
  std::vector<std::string> lines(30, "x\n");
  lines[0] = "\x88\x9f\n";
  set_text(lines);
  before_key = [&](int reads) {
    if (reads == 1) set_line_state(system->text.line_table, 0, 1);  // after the Down
  };
  press(kDown);
  press(kUp);
  run();
  EXPECT_EQ(line_state(system->text.line_table, 1), 0);
  EXPECT_EQ(tops.back(), 0);
  EXPECT_EQ(slot_at(1, 0), 986);
  EXPECT_EQ(pc_system.text(2), "x");
}

// A page starts from its top row's state, not from the flag the last page left.
TEST_F(PagerScreenTest, PageUpComposesFromTheTopRowsState) {
  std::vector<std::string> lines(40, "x\n");
  lines[0] = "\x88\x9f\n";
  lines[5] = "[:\n";  // never closed: the page at 22 ends with Hangul on
  set_text(lines);
  press(kPageDown);
  press(kPageUp);
  run();
  EXPECT_EQ(pc_system.text(1), "亜");
  EXPECT_EQ(slot_at(1, 0), -1);
}

// Markers take no column in AN: the same line of 82 bytes is one row there
// and two in the other modes, and in AN with markers that hide less of it.
// The top row after a switch holds the byte that was at the top.
TEST_F(PagerScreenTest, SwitchesKeepTheTopAtTheSamePlaceInTheText) {
  set_text(std::vector<std::string>(60, "[:" + std::string(78, 'a') + ":]\n"));
  ASSERT_EQ(last_line(system->text.line_table), 59);
  press(kPageDown);        // top 22
  press(kDown);            // 23
  press({'t'});            // TEXT: line 23 is rows 46 and 47
  press({'t'}, 3);         // KW, KS, then AN again
  press({0x00, 0x3C}, 2);  // "[" hides two bytes, "{" none
  run();
  EXPECT_EQ(tops, (std::vector<int>{0, 22, 23, 46, 46, 46, 23, 23, 46}));
  EXPECT_EQ(pc_system.text(0).substr(20, 9), "  46/ 119");
  EXPECT_EQ(pc_system.text(1), "[:" + std::string(78, 'a'));
  EXPECT_EQ(pc_system.text(2), ":]");
}

TEST_F(PagerScreenTest, EmptyTextDrawsOnlyTheFrame) {
  set_text({});
  press(kPageDown);
  run();
  for (int row = 1; row <= 23; ++row) EXPECT_EQ(pc_system.text(row), "") << row;
  EXPECT_EQ(tops, (std::vector<int>{0, 0}));
}

class PagerOneRowScreenTest : public PagerScreenTest {
 protected:
  PagerOneRowScreenTest() : PagerScreenTest(PcConfig{.rows = 3}) {}
};

TEST_F(PagerOneRowScreenTest, OneTextRowPagesByOneLine) {
  set_text(numbered_text(5));
  press(kPageDown, 5);
  press(kUp);
  press(kDown, 2);
  run();
  EXPECT_EQ(tops, (std::vector<int>{0, 1, 2, 3, 4, 4, 3, 4, 4}));
  EXPECT_EQ(pc_system.text(1), "line 4");
}

// The same pager on recording services, for what it asks of the display:
// redraws, scrolls, the display reset.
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
};

// Each page move that goes somewhere redraws the page; none scrolls.
TEST_F(PagerTest, PagingRedrawsOnlyWhenThePageMoves) {
  set_numbered_text(100);
  press(kPageDown, 5);
  press(kPageUp, 5);
  EXPECT_EQ(run(), 124);
  EXPECT_EQ(services.clears, 9);
  EXPECT_TRUE(services.scrolls.empty());
}

// Line moves scroll the text area instead of redrawing it.
TEST_F(PagerTest, LineMovesScrollTheTextArea) {
  set_numbered_text(100);
  press(kPageDown, 4);
  press(kUp);
  press(kDown, 2);
  run();
  EXPECT_EQ(system->pager.top_line, 77);
  ASSERT_EQ(services.scrolls.size(), 2u);
  EXPECT_FALSE(services.scrolls[0].up);
  EXPECT_TRUE(services.scrolls[1].up);
  EXPECT_EQ(services.clears, 5);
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

void PrintTo(const ShortText& c, std::ostream* os) { *os << c.lines << " lines"; }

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

TEST_F(PagerTest, OneTextRowScrollsThatRowAlone) {
  geometry().last_row = 2;
  set_numbered_text(5);
  press(kPageDown, 5);
  press(kUp);
  press(kDown, 2);
  run();
  ASSERT_EQ(services.scrolls.size(), 2u);
  for (const auto& s : services.scrolls) {
    EXPECT_EQ(s.top, 1);
    EXPECT_EQ(s.bottom, 1);
  }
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
