// What each printer command does to the page: where the ink lands.
#include <gtest/gtest.h>

#include "tests/preview/preview_fixture.h"

namespace vokri::preview {
namespace {

using testing::Box;

// Renders short printer streams and compares the box around the ink with a known one, each table
// row making one test. Many rows move the head or the paper and then print a full column of pins,
// so the box of that column shows the position reached. The printer kind of a row sets both the
// command language and the dots an inch in which its box is counted.
struct CommandCase {
  const char* what;
  PrinterKind kind;
  std::string stream;
  // Left, top, right and bottom in page dots, the last two exclusive. ESC $ with 60 moves 60/60
  // inch, 360 dots, so a column 2 dots wide gives 360 to 362.
  Box ink;
};

// Takes ints so that character literals and values above 7Fh can share one list. Appending byte by
// byte keeps a zero, such as the high byte of a count, in the stream.
std::string s(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out += static_cast<char>(b);
  return out;
}

// One 24-pin column, every pin, at the head.
const std::string kEscpColumn = s({0x1B, '*', 39, 1, 0, 0xFF, 0xFF, 0xFF});
// Four ASCII digits give the count, and three bytes make one 24-pin column: ink 1 dot wide and 24
// high. Keep it above kCases, which copies it, because globals here are initialized in order of
// definition.
const std::string kPrColumn = s({0x1B, 'J', '0', '0', '0', '1', 0xFF, 0xFF, 0xFF});

// ESC/P pages are 360 dots an inch, PC-PR201 pages 160.
const CommandCase kCases[] = {
    {"ESC * 33: 120-dpi columns, 1/180-inch pins",
     PRINTER_ESCP,
     s({0x1B, '*', 33, 2, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0}),
     {0, 0, 3, 48}},
    {"ESC * 39: 180-dpi columns", PRINTER_ESCP, kEscpColumn, {0, 0, 2, 48}},
    {"ESC * 40: 360-dpi columns keep the pins' rows apart",
     PRINTER_ESCP,
     s({0x1B, '*', 40, 1, 0, 0xFF, 0xFF, 0xFF}),
     {0, 0, 1, 47}},
    {"ESC * 0: 8 pins 1/60 inch apart, 60 dpi",
     PRINTER_ESCP,
     s({0x1B, '*', 0, 1, 0, 0x01}),
     {0, 42, 6, 48}},
    {"the top pin is the most significant bit",
     PRINTER_ESCP,
     s({0x1B, '*', 39, 1, 0, 0x80, 0, 0}),
     {0, 0, 2, 2}},
    {"ESC K: 8-dot 60-dpi image", PRINTER_ESCP, s({0x1B, 'K', 1, 0, 0x80}), {0, 0, 6, 6}},
    {"ESC $: 1/60 inch from the left margin",
     PRINTER_ESCP,
     s({0x1B, '$', 60, 0}) + kEscpColumn,
     {360, 0, 362, 48}},
    {"ESC \\: 1/180 inch from here",
     PRINTER_ESCP,
     s({0x1B, '\\', 180, 0}) + kEscpColumn,
     {360, 0, 362, 48}},
    {"ESC D and HT: tab stops in columns of the pitch",
     PRINTER_ESCP,
     s({0x1B, 'D', 10, 0, 0x09}) + kEscpColumn,
     {360, 0, 362, 48}},
    {"HT without ESC D: every 8 characters",
     PRINTER_ESCP,
     s({0x1B, 'M', 0x09}) + kEscpColumn,
     {240, 0, 242, 48}},
    {"ESC l: left margin in columns, CR returns there",
     PRINTER_ESCP,
     s({0x1B, 'M', 0x1B, 'l', 12, 0x0D}) + kEscpColumn,
     {360, 0, 362, 48}},
    {"ESC J: feed n/180 inch", PRINTER_ESCP, s({0x1B, 'J', 180}) + kEscpColumn, {0, 360, 2, 408}},
    {"ESC + then LF: n/360 inch lines",
     PRINTER_ESCP,
     s({0x1B, '+', 1, 0x0A}) + kEscpColumn,
     {0, 1, 2, 49}},
    {"ESC 3 then LF: n/180 inch lines",
     PRINTER_ESCP,
     s({0x1B, '3', 90, 0x0A}) + kEscpColumn,
     {0, 180, 2, 228}},
    {"ESC A then LF: n/60 inch lines",
     PRINTER_ESCP,
     s({0x1B, 'A', 30, 0x0A}) + kEscpColumn,
     {0, 180, 2, 228}},
    {"LF after ESC @: 1/6 inch, no carriage return",
     PRINTER_ESCP,
     s({0x1B, '@', 0x1B, 'M', 'A', 0x0A}) + kEscpColumn,
     {3, 4, 32, 108}},
    {"a one-byte character fills its 12-cpi cell's middle",
     PRINTER_ESCP,
     s({0x1B, 'M', 'H'}),
     {3, 4, 25, 42}},
    {"FS & and FS S: a kanji between 3-dot spaces, 1/6 inch in all",
     PRINTER_ESCP,
     s({0x1C, '&', 0x1C, 'S', 3, 3, 0x30, 0x6C}) + kEscpColumn,
     {6, 0, 62, 48}},
    {"FS . leaves kanji mode: two one-byte cells",
     PRINTER_ESCP,
     s({0x1C, '&', 0x1C, '.', 0x1B, 'M', 'H', 'H'}),
     {3, 4, 55, 42}},
    {"ESC J nnnn: 24 pins a column, top pin in the least significant bit",
     PRINTER_PR201,
     s({0x1B, 'J', '0', '0', '0', '2', 0x01, 0, 0, 0, 0, 0x80}),
     {0, 0, 2, 24}},
    {"ESC F nnnn: the head to a dot from the left edge",
     PRINTER_PR201,
     s({0x1B, 'F', '0', '1', '6', '0'}) + kPrColumn,
     {160, 0, 161, 24}},
    {"US n: n - 10h line feeds of 1/6 inch",
     PRINTER_PR201,
     s({0x1F, 0x12}) + kPrColumn,
     {0, 53, 1, 77}},
    {"ESC T nn: lines nn/120 inch apart",
     PRINTER_PR201,
     s({0x1B, 'T', '1', '8', 0x0A}) + kPrColumn,
     {0, 24, 1, 48}},
    {"ESC B: 1/8 inch lines", PRINTER_PR201, s({0x1B, 'B', 0x0A}) + kPrColumn, {0, 20, 1, 44}},
    {"ESC E: 12 characters an inch",
     PRINTER_PR201,
     s({0x1B, 'E', ' '}) + kPrColumn,
     {13, 0, 14, 24}},
    {"ESC K, FS C: kanji two pica cells wide",
     PRINTER_PR201,
     s({0x1B, 'K', 0x1C, 'C', 0x30, 0x6C}) + kPrColumn,
     {4, 0, 33, 24}},
    {"ESC E ends kanji mode", PRINTER_PR201, s({0x1B, 'K', 0x1B, 'E', 'H', 'H'}), {0, 2, 25, 21}},
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// CommandCase. Failures then show the description instead of raw bytes.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.what; }

class CommandTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandTest, InkLandsWhereTheCommandPutsIt) {
  const CommandCase& c = GetParam();
  PreviewOptions options;
  // Set outright, not detected: ESC J, for one, exists in both languages with different arguments.
  options.kind = c.kind;
  // Two inches are 720 dots in ESC/P and 320 in PC-PR201, enough for the farthest ink in the
  // table, 362 across and 408 down.
  options.page_width_in = 2;
  options.page_length_in = 2;
  testing::Rendered out = testing::render_bytes(c.stream, options);
  ASSERT_EQ(out.pages.size(), 1u) << c.what;
  // An empty report shows that no command in the stream was unknown, cut off or without effect.
  EXPECT_EQ(out.report, "") << c.what;
  Box box = testing::ink_box(out.pages[0]);
  EXPECT_EQ(box, c.ink) << c.what << ": ink at " << box.x0 << "," << box.y0 << " to " << box.x1
                        << "," << box.y1;
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandTest, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace vokri::preview
