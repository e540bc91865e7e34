#include <utility>

#include "machine/hardware.h"
#include "tests/support/pc_system.h"
#include "tests/support/system_fixture.h"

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

const std::string kOff = "\x1b[0m";

// The frame as the monitor shows it.
class ConsoleScreenPcTest : public ::testing::Test {
 protected:
  PcSystem pc_system{PcConfig{.vram_start = 0x0140}};
  System& system = *pc_system.system;
  int attribute(int row, int column) const { return pc_system.pc.cell(row, column).attribute; }
};

TEST_F(ConsoleScreenPcTest, DrawFrameWritesStatusLineAndLabels) {
  system.display.screen_geometry.vram_start = 0;
  draw_frame(system, 99, "a.txt");
  EXPECT_EQ(pc_system.text(0), "Kulbitanso ver 1.01    0/  99 " + std::string(40, ' ') + "a.txt");
  for (int column = 0; column < 78; ++column) EXPECT_EQ(attribute(0, column), 0x70) << column;
  EXPECT_EQ(attribute(0, 78), 0x07);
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
    set_cursor(system, 0, static_cast<int16_t>(row));
    console_print(system, ("row " + std::to_string(row)).c_str());
  }
  scroll_up_line(system, 3);
  EXPECT_EQ(pc_system.text(0), "row 0" + std::string(17, ' ') + " 3");
  EXPECT_EQ(pc_system.text(1), "row 2");
  EXPECT_EQ(pc_system.text(22), "row 23");
  EXPECT_EQ(pc_system.text(23), "");
  EXPECT_EQ(pc_system.text(24), "row 24");
  scroll_down_line(system, 2);
  EXPECT_EQ(pc_system.text(1), "");
  EXPECT_EQ(pc_system.text(2), "row 2");
  EXPECT_EQ(pc_system.text(23), "row 23");
  EXPECT_EQ(pc_system.text(24), "row 24");
}

TEST_F(ConsoleScreenTest, LongNameIsPrintedWhole) {
  draw_frame(*system, 5, std::string(50, 'n'));
  EXPECT_NE(services.console.find("   5 " + std::string(50, 'n') + "   " + kOff),
            std::string::npos);
}

TEST_F(ConsoleScreenTest, CursorTakesTheLowBytes) {
  set_cursor(*system, 0x0150, 0x0203);
  EXPECT_EQ(services.cursor_moves, (std::vector<std::pair<uint8_t, uint8_t>>{{3, 80}}));
}

// The frame asks the console driver for the display start it keeps.
TEST_F(ConsoleScreenTest, DrawFrameReadsTheDisplayStart) {
  services.crtc_registers[hw::CRTC_START_HIGH] = 0x01;
  services.crtc_registers[hw::CRTC_START_LOW] = 0x40;
  draw_frame(*system, 99, "a.txt");
  EXPECT_EQ(geometry().vram_start, 0x0140);
  EXPECT_EQ(services.clears, 1);
}

TEST_F(ConsoleScreenTest, ScrollsAskTheBiosForTheTextAreaThenReReadTheStart) {
  for (bool up : {true, false}) {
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
  }
}

}  // namespace
}  // namespace vokri::testing
