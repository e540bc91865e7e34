#include <gtest/gtest.h>

#include <random>
#include <string>

#include "machine/host/monitor/monitor.h"
#include "machine/pc/pc.h"

namespace vokri {
namespace {

struct QuietHost : PcHost {
  PcKey wait_key() override { throw ProgramEnd{124}; }
  bool key_waiting() override { return false; }
};

class MonitorText : public ::testing::Test {
 protected:
  void write(const std::string& bytes) {
    for (char c : bytes) pc.console_write(static_cast<uint8_t>(c));
  }
  std::vector<std::string> text() { return rows_text(console_screen(pc, sjis)); }
  QuietHost host;
  Pc pc{PcConfig{8, 3, 16, 0, 0, false}, host};
  SjisDecoder sjis;
};

// Random console text of every kind of byte (ASCII, single high bytes,
// pairs, trails below 0x80, pairs broken by later writes) under random
// attributes: the row reading gives what the cell-by-cell one does.
TEST(ConsoleRow, ReadsAsCellByCell) {
  QuietHost host;
  Pc pc{PcConfig{30, 6, 16, 0, 0, false}, host};
  std::mt19937 random(5);
  auto pick = [&](unsigned n) { return static_cast<int>(random() % n); };
  const char* const pieces[] = {"a",       "Z~",      "\x8a\xbf", "\x88\x40", "\xb1",
                                "\xa0",    "\x80",    "\x81",     "\xfd",     "\x1b[47m",
                                "\x1b[7m", "\x1b[0m", "\x1b[31m"};
  SjisDecoder sjis;
  for (int round = 0; round < 60; ++round) {
    for (int piece = 0; piece < 40; ++piece) {
      if (pick(8) == 0)
        pc.bios_set_cursor(static_cast<uint8_t>(pick(6)), static_cast<uint8_t>(pick(30)));
      for (const char* p = pieces[pick(std::size(pieces))]; *p; ++p)
        pc.console_write(static_cast<uint8_t>(*p));
    }
    Screen rows(pc.rows(), pc.columns());
    for (ScreenCell& cell : rows.cells) cell = {U'?', 0x5A};
    for (int row = 0; row < pc.rows(); ++row) read_console_row(pc, rows, row, sjis);
    ASSERT_EQ(rows, console_screen(pc, sjis)) << "round " << round;
  }
}

TEST_F(MonitorText, CellsDecodeFromShiftJis) {
  write("A\x8a\xbf\xb1\\~");  // A, 漢, half-width ア, backslash, tilde
  EXPECT_EQ(text(),
            (std::vector<std::string>{"A\xe6\xbc\xa2\xef\xbd\xb1\\~  ", "        ", "        "}));
}

TEST_F(MonitorText, CellsKeepTheirAttributesAndAPairFillsTwo) {
  write("\x1b[47mA\x8a\xbf\x1b[0m");
  write(std::string(1, '\0'));
  Screen screen = console_screen(pc, sjis);
  EXPECT_EQ(screen.at(0, 0), (ScreenCell{U'A', 0x77}));
  EXPECT_EQ(screen.at(0, 1), (ScreenCell{U'\u6F22', 0x77}));
  EXPECT_EQ(screen.at(0, 2), (ScreenCell{kContinuation, 0x77}));
  // A NUL byte stays itself in the cells and reads as a blank.
  EXPECT_EQ(screen.at(0, 3), (ScreenCell{U'\0', 0x07}));
  EXPECT_EQ(screen.at(0, 4), ScreenCell{});
  EXPECT_EQ(row_text(screen, 0), "A\xe6\xbc\xa2     ");
}

TEST_F(MonitorText, BrokenHalvesAndUndecodableBytesShowAsReplacement) {
  const std::string fffd = "\xef\xbf\xbd";
  write("\x8a\xbf");
  pc.bios_set_cursor(0, 0);
  write("x");  // the kanji's trail is left alone
  pc.bios_set_cursor(0, 4);
  write("\x8a");  // a lead whose trail never comes
  pc.bios_set_cursor(0, 6);
  write("\x80");  // no character of the code page
  EXPECT_EQ(text()[0], "x" + fffd + "  " + fffd + " " + fffd + " ");
}

TEST_F(MonitorText, ViewPutsEachGlyphOverItsCells) {
  write("ab  \x8a\xbf  ");
  pc.bios_set_cursor(1, 0);
  write("    ");
  const std::string ga = "\xea\xb0\x80", fffd = "\xef\xbf\xbd";
  std::vector<RecognisedGlyph> glyphs = {
      {0, 2, 986, ga},  // two blank cells
      {0, 5, 5, ""},    // over the kanji's trail: no character, and a broken lead
      {1, 0, 987, "\xea\xb0\x81"},
      {1, 7, 1, "x"},  // no room for two cells: ignored
  };
  auto view = rows_text(view_screen(console_screen(pc, sjis), glyphs));
  EXPECT_EQ(view[0], "ab" + ga + fffd + fffd + " ");
  EXPECT_EQ(view[1], "\xea\xb0\x81" + std::string(6, ' '));
  EXPECT_EQ(view[2], std::string(8, ' '));
}

}  // namespace
}  // namespace vokri
