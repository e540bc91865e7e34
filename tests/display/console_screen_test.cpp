#include <utility>

#include "machine/hardware.h"
#include "tests/display/system_fixture.h"

namespace vokri::testing {
namespace {

using ConsoleScreenTest = SystemTest;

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

  services.port_writes.clear();
  geometry().palmtop = 1;
  reset_display(*system);
  EXPECT_EQ(words_to_3ce(services),
            (std::vector<uint16_t>{0x0005, 0x0F00, 0x0F01, 0x0003, 0xFF08, 0x0001}));
}

const std::string kLabelOn = "\x1b[47m\x1b[30m";
const std::string kOff = "\x1b[0m";

TEST_F(ConsoleScreenTest, DrawFrameWritesStatusLineAndLabels) {
  services.crtc_registers[hw::CRTC_START_HIGH] = 0x01;
  services.crtc_registers[hw::CRTC_START_LOW] = 0x40;
  draw_frame(*system, 99, "a.txt");

  std::string expected = "{CLEAR}{C 0,0}" + kLabelOn + "Kulbitanso ver 1.01    0/  99 " +
                         std::string(40, ' ') + "a.txt   " + kOff;
  const int label_columns[10] = {1, 8, 15, 22, 30, 37, 44, 51, 59, 66};
  for (int i = 0; i < 10; ++i) {
    expected += "{C 24," + std::to_string(label_columns[i]) + "}" + kLabelOn +
                system->display.fkey_labels[i] + kOff;
  }
  EXPECT_EQ(services.trace, expected);
  EXPECT_EQ(geometry().vram_start, 0x0140);
}

// The status line "Kulbitanso ver 1.01 %4d/%4d " takes 30 columns and three
// spaces end it.
TEST_F(ConsoleScreenTest, LongNameIsPrintedWholeWhereItFits) {
  geometry().columns = 90;
  draw_frame(*system, 5, std::string(57, 'n'));
  EXPECT_NE(services.console.find("   5 " + std::string(57, 'n') + "   " + kOff),
            std::string::npos);
}

TEST_F(ConsoleScreenTest, NarrowScreenCutsTheFrameAtItsWidth) {
  struct Case {
    int columns;
    std::string name;
    std::string status;  // between the colour sequences
    int labels;
  };
  const Case cases[] = {
      // A name too long loses its left end; the line ends at the last column.
      {80, "/home/user/" + std::string(40, 'd') + "/letter.txt",
       "Kulbitanso ver 1.01    0/   5 ..." + std::string(33, 'd') + "/letter.txt   ", 10},
      {60, "a.txt", "Kulbitanso ver 1.01    0/   5 " + std::string(22, ' ') + "a.txt   ", 8},
      {60, "letters/korean/notes-1997.txt",
       "Kulbitanso ver 1.01    0/   5 ...rs/korean/notes-1997.txt   ", 8},
      {72, "a.txt", "Kulbitanso ver 1.01    0/   5 " + std::string(34, ' ') + "a.txt   ", 9},
      {31, "a.txt", "Kulbitanso ver 1.01    0/   5  ", 4},
      {20, "a.txt", "Kulbitanso ver 1.01 ", 2},
  };
  for (const Case& c : cases) {
    services.trace.clear();
    geometry().columns = static_cast<int16_t>(c.columns);
    draw_frame(*system, 5, c.name);
    std::string expected = "{CLEAR}{C 0,0}" + kLabelOn + c.status + kOff;
    EXPECT_EQ(services.trace.substr(0, expected.size()), expected) << c.columns << " " << c.name;
    size_t labels = 0;
    for (size_t at = 0; (at = services.trace.find("{C 24,", at)) != std::string::npos; ++at) {
      ++labels;
    }
    EXPECT_EQ(labels, static_cast<size_t>(c.labels)) << c.columns;
  }
}

TEST(FitDisplayName, ShortensFromTheLeftByWholeCharacters) {
  EXPECT_EQ(fit_display_name("a.txt", 5), "a.txt");
  EXPECT_EQ(fit_display_name("dir/a.txt", 8), "...a.txt");
  EXPECT_EQ(fit_display_name("dir/a.txt", 2), "..");
  EXPECT_EQ(fit_display_name("dir/a.txt", -3), "");
  // A double-byte character is kept whole or left out.
  EXPECT_EQ(fit_display_name("abcd\x82\xa0"
                             "e",
                             6),
            "...\x82\xa0"
            "e");
  EXPECT_EQ(fit_display_name("abcd\x82\xa0"
                             "e",
                             5),
            "...e");
}

TEST_F(ConsoleScreenTest, ShowLineNumberAndLowByteCursor) {
  show_line_number(*system, 77);
  set_cursor(*system, 0x0150, 0x0203);
  EXPECT_EQ(services.trace, "{C 0,20}" + kLabelOn + "  77" + kOff + "{C 3,80}");
}

TEST_F(ConsoleScreenTest, ScrollsMoveOnlyTheTextAreaThenReReadAndShow) {
  for (bool up : {true, false}) {
    services.trace.clear();
    services.scrolls.clear();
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
    EXPECT_EQ(s.top, 1);
    EXPECT_EQ(s.left, 0);
    EXPECT_EQ(s.bottom, 23);
    EXPECT_EQ(s.right, 79);
    EXPECT_EQ(geometry().vram_start, up ? 0x50 : 0xA0);
    EXPECT_EQ(services.trace, "{SCROLL}{C 0,20}" + kLabelOn + "   3" + kOff);
  }
}

}  // namespace
}  // namespace vokri::testing
