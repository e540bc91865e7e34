// Print runs, checked byte for byte as the printer receives them.
#include <gtest/gtest.h>

#include "tests/whole/whole_support.h"

namespace vokri::testing {
namespace {

// Takes ints so that one list can mix hex codes and letters such as 'a'. Each value is pushed on
// its own, so a 0x00 stays in the string, where a plain literal would end at it.
std::string bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

const std::string kMargin(8, ' ');

TEST(Print, LetterAndKanjiForBothPrinters) {
  TempFile text("A\x8a\xbf\n", "k.txt");
  SimRun escp;
  ASSERT_EQ(escp.run({font_option(), "-an", "-e", text.path()}), 0);
  // The mode string 1B 4D 1C 2E goes out twice, before the margin and again before the letter.
  // Shift JIS 8A BF becomes JIS 34 41, the pair both printers receive.
  EXPECT_EQ(escp.printer, bytes({0x1B, 0x40, 0x1B, 0x4D, 0x1C, 0x2E}) + kMargin +
                              bytes({0x1B, 0x4D, 0x1C, 0x2E, 0x41, 0x1C, 0x26, 0x1C, 0x53, 0x03,
                                     0x03, 0x34, 0x41, 0x0D, 0x0A, 0x0C}));
  SimRun pr201;
  ASSERT_EQ(pr201.run({font_option(), "-an", "-2", text.path()}), 0);
  EXPECT_EQ(pr201.printer,
            bytes({0x1B, 0x63, 0x31, 0x1B, 0x45}) + kMargin +
                bytes({0x1B, 0x45, 0x41, 0x1B, 0x4B, 0x1C, 0x43, 0x34, 0x41, 0x0D, 0x0A, 0x0C}));
  // The screen is reset after the run.
  EXPECT_EQ(escp.screens.back().text[23], std::string(80, ' '));
}

TEST(Print, HangulGoesOutAsBitImageWithoutKanjiMode) {
  TempFile text("\xb0\xa1\n", "h.txt");
  SimRun run;
  ASSERT_EQ(run.run({font_option(), "-ks", "-e", text.path()}), 0);
  std::string head = bytes({0x1B, 0x40, 0x1B, 0x4D, 0x1C, 0x2E}) + kMargin;
  // One glyph is 65 bytes: a 5-byte header and 20 dot columns of 3 bytes each. The last 3 are CR,
  // LF and form feed.
  ASSERT_EQ(run.printer.size(), head.size() + 65 + 3);
  EXPECT_EQ(run.printer.substr(0, head.size()), head);
  // 0x14 0x00 is the column count, low byte first: 20.
  EXPECT_EQ(run.printer.substr(head.size(), 5), bytes({0x1B, 0x2A, 0x21, 0x14, 0x00}));
  EXPECT_EQ(run.printer.substr(run.printer.size() - 3), bytes({0x0D, 0x0A, 0x0C}));
  EXPECT_EQ(run.printer.find("\x1c&"), std::string::npos);
}

TEST(Print, EmptyTextAndKeyWaitingStopEarly) {
  TempFile empty("", "e.txt");
  SimRun run;
  ASSERT_EQ(run.run({font_option(), "-e", empty.path()}), 0);
  // With no rows there is no margin or mode string, just the init string and the form feed.
  EXPECT_EQ(run.printer, bytes({0x1B, 0x40, 0x0C}));

  TempFile two("a\nb\n", "t.txt");
  SimRun stopped;
  stopped.keys("x");
  ASSERT_EQ(stopped.run({font_option(), "-kw", "-e", two.path()}), 0);
  // The waiting key stops the run after the first row: "b" is missing, yet the page is still
  // ejected.
  EXPECT_EQ(stopped.printer, bytes({0x1B, 0x40, 0x1B, 0x4D, 0x1C, 0x2E}) + kMargin +
                                 bytes({0x1B, 0x4D, 0x1C, 0x2E, 'a', 0x0D, 0x0A, 0x0C}));
}

size_t count(const std::string& bytes, const std::string& what) {
  size_t n = 0;
  for (size_t at = bytes.find(what); at != std::string::npos; at = bytes.find(what, at + 1)) ++n;
  return n;
}

// The paper holds 80 columns whatever the screen: a narrow screen shows a
// part of each printed row, a wide one never makes rows longer.
TEST(Print, RowsAreCutAtEightyColumnsWhateverTheScreen) {
  std::string hangul;
  for (int i = 0; i < 50; ++i) hangul += "\xb0\xa1";  // 100 columns
  TempFile text(std::string(100, 'x') + "\n" + hangul + "\n", "long.txt");
  SimRun eighty(PcConfig{.columns = 80, .rows = 25});
  ASSERT_EQ(eighty.run({font_option(), "-ks", "-e", text.path()}), 0);
  EXPECT_EQ(count(eighty.printer, "\r\n"), 4u);  // 80 + 20, 40 + 10 glyphs
  EXPECT_EQ(count(eighty.printer.substr(0, eighty.printer.find("\r\n")), "x"), 80u);
  // The pattern stops before the count's high byte, since a literal ends at its first zero.
  EXPECT_EQ(count(eighty.printer, "\x1b*!\x14"), 50u);
  // At 102 and 160 columns both 100-column lines would fit uncut, so rows cut by screen width
  // would show up here.
  for (int columns : {40, 60, 102, 160}) {
    SCOPED_TRACE(columns);
    SimRun run(PcConfig{.columns = columns, .rows = 25});
    ASSERT_EQ(run.run({font_option(), "-ks", "-e", text.path()}), 0);
    EXPECT_EQ(run.printer, eighty.printer);
  }
}

}  // namespace
}  // namespace vokri::testing
