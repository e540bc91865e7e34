/*
 * Checks what the display code sends to the screen: the reset, the frame with its status line and
 * labels, the line number field, the scrolls and the cursor. ConsoleScreenTest works on recording
 * services and looks at the calls made, such as port writes, console bytes and BIOS scrolls.
 * ConsoleScreenPcTest runs the same code on a simulated PC and reads back the cells as the monitor
 * would show them. The records pile up over a test, so a test that makes several calls clears them
 * in between. The display start in the geometry record is checked after frames and scrolls, which
 * must read it back from the console.
 */
#include <utility>

#include "machine/hardware.h"
#include "tests/support/pc_system.h"
#include "tests/support/system_fixture.h"

namespace vokri::testing {
namespace {

using ConsoleScreenTest = SystemTest;

// Keeps word-sized writes only, in the order they were made, so a byte written to the same port
// doesn't show up here. In such a word the low byte picks the controller's register and the high
// byte is its value: 0xFF08 puts 0xFF into register 8.
std::vector<uint16_t> words_to_3ce(const RecordingServices& services) {
  std::vector<uint16_t> words;
  for (const auto& w : services.port_writes) {
    if (w.word && w.port == hw::kGraphicsIndex) words.push_back(w.value);
  }
  return words;
}

TEST_F(ConsoleScreenTest, ResetDisplayProgramsControllerTypematicAndClears) {
  reset_display(*system);
  EXPECT_EQ(words_to_3ce(services),
            (std::vector<uint16_t>{0x0005, 0x0F00, 0x0F01, 0x0003, 0xFF08}));
  EXPECT_EQ(services.typematic, (std::pair<uint8_t, uint8_t>{0, 0}));
  EXPECT_EQ(services.clears, 1);

  // Emptied so that the second comparison sees the second reset alone. With palmtop set, the same
  // five words must come first and one more, 0x0001, after them.
  services.port_writes.clear();
  geometry().palmtop = 1;
  reset_display(*system);
  EXPECT_EQ(words_to_3ce(services),
            (std::vector<uint16_t>{0x0005, 0x0F00, 0x0F01, 0x0003, 0xFF08, 0x0001}));
}

// Black on a white background, then back to the default. On the simulated PC these show up as the
// attributes 0x70 and 0x07.
const std::string kLabelOn = "\x1b[47m\x1b[30m";
const std::string kOff = "\x1b[0m";

// The frame as the monitor shows it.
class ConsoleScreenPcTest : public ::testing::Test {
 protected:
  // Must stay above `system`, which is bound to the System held in here.
  PcSystem pc_system{PcConfig{.vram_start = 0x0140}};
  System& system = *pc_system.system;
  int attribute(int row, int column) const { return pc_system.pc.cell(row, column).attribute; }
};

TEST_F(ConsoleScreenPcTest, DrawFrameWritesStatusLineAndLabels) {
  // Zeroed first, so that the 0x0140 expected below can come only from the console and not from a
  // value left in the record.
  system.display.screen_geometry.vram_start = 0;
  draw_frame(system, 99, "a.txt");
  EXPECT_EQ(pc_system.text(0), "Kulbitanso ver 1.01    0/  99 " + std::string(40, ' ') + "a.txt");
  // The white bar is 78 columns long: 30 for the title and numbers, 45 for the name's field (40
  // blanks and "a.txt") and 3 blanks to end it.
  for (int column = 0; column < 78; ++column) EXPECT_EQ(attribute(0, column), 0x70) << column;
  EXPECT_EQ(attribute(0, 78), 0x07);
  // Each label is six columns wide with a plain column on both sides. The step is 7 columns, but 8
  // after the fourth and the eighth label, which sets them in groups of four, four and two.
  const int label_columns[10] = {1, 8, 15, 22, 30, 37, 44, 51, 59, 66};
  std::string labels = pc_system.whole_row(24);
  for (int i = 0; i < 10; ++i) {
    int column = label_columns[i];
    EXPECT_EQ(attribute(24, column), 0x70) << i;
    EXPECT_EQ(attribute(24, column + 5), 0x70) << i;
    EXPECT_EQ(attribute(24, column - 1), 0x07) << i;
    EXPECT_EQ(attribute(24, column + 6), 0x07) << i;
  }
  EXPECT_EQ(labels.find(" \xef\xbc\xa1\xef\xbc\xae "), 1u);  // the mode label, full-width "AN"
  EXPECT_EQ(system.display.screen_geometry.vram_start, 0x0140) << "read back from the console";
  EXPECT_EQ(pc_system.pc.attribute(), 0x07);
}

// The field is the four columns 20 to 23, right after the 20 characters of the title. 77 is padded
// to "  77", so its digits land in columns 22 and 23.
TEST_F(ConsoleScreenPcTest, ShowLineNumberWritesTheFieldInBlackOnWhite) {
  show_line_number(system, 77);
  EXPECT_EQ(pc_system.text(0), std::string(22, ' ') + "77");
  for (int column = 20; column < 24; ++column) EXPECT_EQ(attribute(0, column), 0x70) << column;
  EXPECT_EQ(attribute(0, 19), 0x07);
  EXPECT_EQ(attribute(0, 24), 0x07);
  EXPECT_EQ(pc_system.pc.attribute(), 0x07);
}

TEST_F(ConsoleScreenPcTest, ScrollsMoveOnlyTheTextAreaAndShowTheNumber) {
  for (int row = 0; row < 25; ++row) {
    // The column comes first and the row second, the reverse of the order in which the cursor
    // moves are recorded.
    set_cursor(system, 0, static_cast<int16_t>(row));
    console_print(system, ("row " + std::to_string(row)).c_str());
  }
  // Rows 1 to 23 move up by one: "row 1" is lost, row 23 becomes blank, and rows 0 and 24 stay
  // apart from the number written into row 0.
  scroll_up_line(system, 3);
  EXPECT_EQ(pc_system.text(0), "row 0" + std::string(17, ' ') + " 3");
  EXPECT_EQ(pc_system.text(1), "row 2");
  EXPECT_EQ(pc_system.text(22), "row 23");
  EXPECT_EQ(pc_system.text(23), "");
  EXPECT_EQ(pc_system.text(24), "row 24");
  // Moving down again brings "row 2" back to row 2 and leaves row 1 blank, since the line that was
  // scrolled out isn't kept on the screen.
  scroll_down_line(system, 2);
  EXPECT_EQ(pc_system.text(1), "");
  EXPECT_EQ(pc_system.text(2), "row 2");
  EXPECT_EQ(pc_system.text(23), "row 23");
  EXPECT_EQ(pc_system.text(24), "row 24");
}

// The status line "Kulbitanso ver 1.01 %4d/%4d " takes 30 columns and three
// spaces end it.
TEST_F(ConsoleScreenTest, LongNameIsPrintedWholeWhereItFits) {
  // 30 columns of title and numbers, 57 of name and 3 blanks make exactly 90, so this is the
  // longest name that needs no cut.
  geometry().columns = 90;
  draw_frame(*system, 5, std::string(57, 'n'));
  EXPECT_NE(services.console.find("   5 " + std::string(57, 'n') + "   " + kOff),
            std::string::npos);
}

// Nothing of the frame reaches the last column of the bottom row, where the
// console would scroll the screen, nor wraps into the text; the quit label
// moves left to stay on the screen, over the labels it meets.
TEST(ConsoleScreenNarrow, FrameIsCutAtTheScreensWidth) {
  struct Case {
    int columns;
    std::string name;
    std::string status;  // as shown, blanks at the end dropped
    int labels;          // of F1 to F9, at their places
    // The quit label starts at column 66 or, on a narrower screen, 7 columns from the right edge:
    // 60 columns give 53, 72 give 65. Its six columns then end just before the last one.
    int quit_column;
  };
  const Case cases[] = {
      // A name too long loses its left end.
      {80, "/home/user/" + std::string(40, 'd') + "/letter.txt",
       "Kulbitanso ver 1.01    0/   5 ..." + std::string(33, 'd') + "/letter.txt", 9, 66},
      {60, "a.txt", "Kulbitanso ver 1.01    0/   5 " + std::string(22, ' ') + "a.txt", 7, 53},
      {60, "letters/korean/notes-1997.txt",
       "Kulbitanso ver 1.01    0/   5 ...rs/korean/notes-1997.txt", 7, 53},
      {72, "a.txt", "Kulbitanso ver 1.01    0/   5 " + std::string(34, ' ') + "a.txt", 8, 65},
      {31, "a.txt", "Kulbitanso ver 1.01    0/   5", 3, 24},
      {20, "a.txt", "Kulbitanso ver 1.01", 1, 13},
  };
  const int label_columns[9] = {1, 8, 15, 22, 30, 37, 44, 51, 59};
  for (const Case& c : cases) {
    // With 20 rows the labels must be on row 19, so the bottom row has to come from the console's
    // size and not from a fixed 24.
    PcSystem pc_system{PcConfig{.columns = c.columns, .rows = 20}};
    draw_frame(*pc_system.system, 5, c.name);
    EXPECT_EQ(pc_system.text(0), c.status) << c.columns << " " << c.name;
    EXPECT_EQ(pc_system.text(1), "") << c.columns << " " << c.name;
    for (int i = 0; i < 9; ++i) {
      // From here on the cells belong to the quit label or the gap before it, so their attribute
      // would say nothing about label i.
      if (label_columns[i] >= c.quit_column - 1) break;
      bool shown =
          label_columns[i] < c.columns && pc_system.pc.cell(19, label_columns[i]).attribute == 0x70;
      // A label that would touch the quit label or its gap is dropped whole. At 60 columns the one
      // at 51 would run to 56, past 53, so only seven remain.
      EXPECT_EQ(shown, i < c.labels) << c.columns << " label " << i;
    }
    EXPECT_EQ(pc_system.pc.cell(19, c.quit_column).byte, 0x8F) << c.columns << ": 終了 there";
    EXPECT_EQ(pc_system.pc.cell(19, c.quit_column - 1).attribute, 0x07) << c.columns;
    EXPECT_EQ(pc_system.pc.cell(19, c.columns - 1).attribute, 0x07) << c.columns;
  }
}

// The width counts bytes, and the "..." is part of it: at 8, three dots leave room for the last
// five characters, "a.txt".
TEST(FitDisplayName, ShortensFromTheLeftByWholeCharacters) {
  EXPECT_EQ(fit_display_name("a.txt", 5), "a.txt");
  EXPECT_EQ(fit_display_name("dir/a.txt", 8), "...a.txt");
  EXPECT_EQ(fit_display_name("dir/a.txt", 2), "..");
  // The name's own part whole where it fits, without the "..." then.
  EXPECT_EQ(fit_display_name("texts/korean-letter-from-1995.txt", 27),
            "korean-letter-from-1995.txt");
  // The file's own name has 27 characters and would need 30 with the dots, so at 29 it stands
  // alone. At 31 there is room for the dots and the slash as well.
  EXPECT_EQ(fit_display_name("texts/korean-letter-from-1995.txt", 29),
            "korean-letter-from-1995.txt");
  EXPECT_EQ(fit_display_name("texts/korean-letter-from-1995.txt", 31),
            ".../korean-letter-from-1995.txt");
  EXPECT_EQ(fit_display_name("C:\\texts\\letter.txt", 10), "letter.txt");
  // One column short of the whole name, so the cut goes into it: three dots and the last 23
  // characters.
  EXPECT_EQ(fit_display_name("texts/korean-letter-from-1995.txt", 26),
            "...an-letter-from-1995.txt");
  EXPECT_EQ(fit_display_name("dir/a.txt", -3), "");
  // A double-byte character is kept whole or left out.
  const std::string name =
      "abcd\x82\xa0"
      "e";
  // At 6 the last three bytes are the whole character and "e". At 5 the last two would start with
  // the character's second byte, so it is dropped and the result is only 4 long.
  EXPECT_EQ(fit_display_name(name, 6), name.substr(4).insert(0, "..."));
  EXPECT_EQ(fit_display_name(name, 5), "...e");
}

// Up to 9999 the fields are four digits; beyond, both widen to the last
// row's digits and the name's field gives way, so the line keeps its length.
TEST_F(ConsoleScreenTest, LineNumbersWidenOnlyPast9999) {
  struct Case {
    int32_t last_line;
    std::string numbers;
    std::string shown;
  } cases[] = {
      {9999, "   0/9999 ", "  77"},
      {10000, "    0/10000 ", "   77"},
      {1234567, "      0/1234567 ", "     77"},
  };
  // Each number grows by the digits past four, and the blanks before the name shrink by twice
  // that: seven digits leave 40 - 6 = 34 blanks, and the line is still 78 columns.
  for (const Case& c : cases) {
    services.console.clear();
    set_line_count(system->display, c.last_line);
    draw_frame(*system, c.last_line, "a.txt");
    // The status line is the first text drawn, so everything up to the first reset sequence is the
    // line and the labels after it are cut off.
    std::string status = services.console.substr(0, services.console.find(kOff) + kOff.size());
    EXPECT_EQ(status, kLabelOn + "Kulbitanso ver 1.01 " + c.numbers +
                          std::string(40 - 2 * (c.shown.size() - 4), ' ') + "a.txt   " + kOff);
    services.console.clear();
    // This call isn't told the last line, so it must take the field's width from what was set
    // before it.
    show_line_number(*system, 77);
    EXPECT_EQ(services.console, kLabelOn + c.shown + kOff);
  }
}

TEST_F(ConsoleScreenTest, CursorTakesTheLowBytes) {
  // 0x0150 is cut to 0x50, column 80, and 0x0203 to row 3. The record holds the row first.
  set_cursor(*system, 0x0150, 0x0203);
  EXPECT_EQ(services.cursor_moves, (std::vector<std::pair<uint8_t, uint8_t>>{{3, 80}}));
}

// The frame asks the console driver for the display start it keeps.
TEST_F(ConsoleScreenTest, DrawFrameReadsTheDisplayStart) {
  // The two registers are the halves of one 16-bit number: 0x01 and 0x40 give 0x0140.
  services.crtc_registers[hw::CRTC_START_HIGH] = 0x01;
  services.crtc_registers[hw::CRTC_START_LOW] = 0x40;
  draw_frame(*system, 99, "a.txt");
  EXPECT_EQ(geometry().vram_start, 0x0140);
  EXPECT_EQ(services.clears, 1);
}

TEST_F(ConsoleScreenTest, ScrollsAskTheBiosForTheTextAreaThenReReadTheStart) {
  for (bool up : {true, false}) {
    services.scrolls.clear();
    // Each direction gets a start of its own, so a value left from the first pass can't satisfy
    // the check in the second.
    services.crtc_registers[hw::CRTC_START_LOW] = up ? 0x50 : 0xA0;
    if (up) {
      scroll_up_line(*system, 3);
    } else {
      scroll_down_line(*system, 3);
    }
    ASSERT_EQ(services.scrolls.size(), 1u);
    const auto& s = services.scrolls[0];
    EXPECT_EQ(s.up, up);
    EXPECT_EQ(s.lines, 1);
    EXPECT_EQ(s.attribute, 0);
    // Top 1 and bottom 23 keep the status line in row 0 and the labels in row 24 out of the
    // scroll.
    EXPECT_EQ(s.top, 1);
    EXPECT_EQ(s.left, 0);
    EXPECT_EQ(s.bottom, 23);
    EXPECT_EQ(s.right, 79);
    EXPECT_EQ(geometry().vram_start, up ? 0x50 : 0xA0);
  }
}

}  // namespace
}  // namespace vokri::testing
