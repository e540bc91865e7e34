// The console driver: bytes to cells, cursor and attribute.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fake_host.h"

namespace vokri {
namespace {

using testing::row_bytes;
using testing::row_parts;
using testing::write;

// Only the size is set. Every other field keeps its PcConfig default, so these tests run with the
// default cell height and pitch.
PcConfig screen(int columns, int rows) {
  PcConfig c;
  c.columns = columns;
  c.rows = rows;
  return c;
}

// Strips the blanks at the end of a row, so the tables spell out only what was printed. A printed
// space at the end is lost with them; cases where that matters compare row_bytes whole.
std::string trimmed(const Pc& pc, int row) {
  std::string s = row_bytes(pc, row);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Reads cells 0 to count - 1 of the row, so count must not exceed the screen's columns.
std::vector<int> attributes(const Pc& pc, int row, int count) {
  std::vector<int> a;
  for (int c = 0; c < count; ++c) a.push_back(pc.cell(row, c).attribute);
  return a;
}

// The length of attrs also says how many cells of row 0 are compared, one entry a cell from column
// 0. final_attribute is what the next character would be printed in.
struct AttributeCase {
  const char* name;
  std::string input;
  std::string text;
  std::vector<int> attrs;
  int final_attribute;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name when a test fails,
// not the bytes of the struct.
void PrintTo(const AttributeCase& c, std::ostream* os) { *os << c.name; }

// An attribute holds the background in its high digit and the foreground in its low one. From the
// initial 0x07, 47 replaces only the background and gives 0x77, so white on white; 30 then clears
// the foreground and gives 0x70. A sequence with 0 or no parameter returns to 0x07.
const AttributeCase kAttributeCases[] = {
    {"status_line_colours", "\x1b[47m\x1b[30mAB\x1b[0mC", "ABC", {0x70, 0x70, 0x07}, 0x07},
    {"white_background_keeps_foreground", "\x1b[47mA\x1b[30mB", "AB", {0x77, 0x70}, 0x70},
    {"parameters_in_one_sequence", "\x1b[30;47mA\x1b[mB", "AB", {0x70, 0x07}, 0x07},
    {"other_sequences_have_no_effect",
     "a\x1b[2Jb\x1b[31mc\x1b[?7ld\x1b=e\x1b[5;5Hf",
     "abcdef",
     {7, 7, 7, 7, 7, 7},
     0x07},
    {"private_rendition_is_ignored", "\x1b[?47mA", "A", {0x07}, 0x07},
    {"a_control_byte_ends_a_sequence", "\x1b[47\rA", "A", {0x07}, 0x07},
};

class ConsoleAttribute : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(ConsoleAttribute, SequencesSetTheAttributeAndPrintNothing) {
  const AttributeCase& c = GetParam();
  testing::FakeHost host;
  // Ten columns hold the longest text, six characters, so nothing wraps and row 0 has the whole
  // result.
  Pc pc(screen(10, 3), host);
  write(pc, c.input);
  EXPECT_EQ(trimmed(pc, 0), c.text);
  EXPECT_EQ(attributes(pc, 0, static_cast<int>(c.attrs.size())), c.attrs);
  EXPECT_EQ(pc.attribute(), c.final_attribute);
  EXPECT_EQ(host.console, c.input);  // standard output sees every byte unchanged
}

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, ConsoleAttribute, ::testing::ValuesIn(kAttributeCases),
                         [](const ::testing::TestParamInfo<AttributeCase>& c) {
                           return std::string(c.param.name);
                         });

// cursor is {column, row}, as Pc::cursor() returns it, the reverse of the order bios_set_cursor
// takes. rows needs an entry for each of the three screen rows, since the test indexes them all.
struct LayoutCase {
  const char* name;
  std::string input;
  std::vector<std::string> rows;  // trimmed
  std::pair<int, int> cursor;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

// On a 4 x 3 screen.
const LayoutCase kLayoutCases[] = {
    {"carriage_return", "ab\rc", {"cb", "", ""}, {1, 0}},
    {"backspace", "ab\bc", {"ac", "", ""}, {2, 0}},
    {"backspace_stops_at_column_0", "\b\ba", {"a", "", ""}, {1, 0}},
    {"bell_prints_nothing", "a\ab", {"ab", "", ""}, {2, 0}},
    {"line_feed_is_cr_lf", "ab\ncd", {"ab", "cd", ""}, {2, 1}},
    {"tab_to_column_8_wraps", "a\tb", {"a", "b", ""}, {1, 1}},
    {"full_row_wraps_at_once", "abcd", {"abcd", "", ""}, {0, 1}},
    {"wrap_continues_on_next_row", "abcdef", {"abcd", "ef", ""}, {2, 1}},
    {"line_feed_at_bottom_scrolls", "a\nb\nc\nd", {"b", "c", "d"}, {1, 2}},
    {"last_cell_scrolls_at_once", "abcdefghijkl", {"efgh", "ijkl", ""}, {0, 2}},
};

class ConsoleLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ConsoleLayout, BytesLandInCellsAndMoveTheCursor) {
  const LayoutCase& c = GetParam();
  testing::FakeHost host;
  Pc pc(screen(4, 3), host);
  write(pc, c.input);
  for (int r = 0; r < 3; ++r) EXPECT_EQ(trimmed(pc, r), c.rows[static_cast<size_t>(r)]) << r;
  EXPECT_EQ(pc.cursor(), c.cursor);
}

INSTANTIATE_TEST_SUITE_P(Table, ConsoleLayout, ::testing::ValuesIn(kLayoutCases),
                         [](const ::testing::TestParamInfo<LayoutCase>& c) {
                           return std::string(c.param.name);
                         });

// The line feed comes on the bottom row, so b moves up to row 0 and a is lost. 47 was set before
// it, so the row that comes in is blank in 0x77, not in the 0x07 that a and b were printed in.
TEST(Console, ScrolledInRowIsBlankInTheCurrentAttribute) {
  testing::FakeHost host;
  Pc pc(screen(4, 2), host);
  write(pc, "a\nb\x1b[47m\n");
  EXPECT_EQ(trimmed(pc, 0), "b");
  EXPECT_EQ(attributes(pc, 1, 4), (std::vector<int>{0x77, 0x77, 0x77, 0x77}));
}

// parts has one letter a cell: L for a lead, T for a trail, S for a single byte. The bytes alone
// cannot tell a pair from two separate cells, so both strings are compared, each four characters
// long and untrimmed.
struct DoubleByteCase {
  const char* name;
  std::string input;
  std::vector<std::string> bytes;  // each row, whole
  std::vector<std::string> parts;
  std::pair<int, int> cursor;
};

void PrintTo(const DoubleByteCase& c, std::ostream* os) { *os << c.name; }

// On a 4 x 2 screen.
const DoubleByteCase kDoubleByteCases[] = {
    {"pair_takes_two_cells", "\x88\x9f\xb1x", {"\x88\x9f\xb1x", "    "}, {"LTSS", "SSSS"}, {0, 1}},
    {"trail_may_be_a_lead_byte", "\x81\x81", {"\x81\x81  ", "    "}, {"LTSS", "SSSS"}, {2, 0}},
    {"lead_waits_in_its_cell", "a\x88", {"a\x88  ", "    "}, {"SLSS", "SSSS"}, {1, 0}},
    {"lead_in_last_column_moves_the_pair_down",
     "abc\x88\x9f",
     {"abc ", "\x88\x9f  "},
     {"SSSS", "LTSS"},
     {2, 1}},
    {"pair_moved_down_at_bottom_scrolls",
     "abcdefg\x88\x9f",
     {"efg ", "\x88\x9f  "},
     {"SSSS", "LTSS"},
     {2, 1}},
    {"lead_before_a_non_trail_stays_broken",
     "\x88 x",
     {"\x88 x ", "    "},
     {"LSSS", "SSSS"},
     {3, 0}},
    {"broken_lead_in_last_column_wraps",
     "abc\x88"
     "1",
     {"abc\x88", "1   "},
     {"SSSL", "SSSS"},
     {1, 1}},
    {"lone_trail_bytes_are_single",
     "\x40\x80\xa0",
     {"@\x80\xa0 ", "    "},
     {"SSSS", "SSSS"},
     {3, 0}},
    {"escape_between_lead_and_trail",
     "\x88\x1b[0m\x40",
     {"\x88@  ", "    "},
     {"LSSS", "SSSS"},
     {2, 0}},
};

class ConsoleDoubleByte : public ::testing::TestWithParam<DoubleByteCase> {};

// A lead is stored at once but the cursor stays on its cell until the next byte decides. After abc
// and 88h the lead waits in column 3; the trail 9Fh then blanks that cell, puts the pair at the
// start of row 1 and leaves the cursor at {2, 1}. If the next byte is no trail, the lead keeps its
// cell and that byte goes into the cell after it.
TEST_P(ConsoleDoubleByte, LeadAndTrailFillCellsPredictably) {
  const DoubleByteCase& c = GetParam();
  testing::FakeHost host;
  Pc pc(screen(4, 2), host);
  write(pc, c.input);
  for (int r = 0; r < 2; ++r) {
    EXPECT_EQ(row_bytes(pc, r), c.bytes[static_cast<size_t>(r)]) << r;
    EXPECT_EQ(row_parts(pc, r), c.parts[static_cast<size_t>(r)]) << r;
  }
  EXPECT_EQ(pc.cursor(), c.cursor);
}

INSTANTIATE_TEST_SUITE_P(Table, ConsoleDoubleByte, ::testing::ValuesIn(kDoubleByteCases),
                         [](const ::testing::TestParamInfo<DoubleByteCase>& c) {
                           return std::string(c.param.name);
                         });

// The system writes a lead byte in the last column and places the cursor
// on the next row before the trail.
TEST(Console, CursorPlacementLeavesALeadInTheLastColumnBroken) {
  testing::FakeHost host;
  Pc pc(screen(4, 2), host);
  write(pc, "abc\x88");
  // Placing the cursor ends the wait for a trail. 40h is a valid trail, so without that it would
  // join the 88h and the pair would move down to row 1, instead of printing as @.
  pc.bios_set_cursor(1, 0);
  write(pc, "\x40z");
  EXPECT_EQ(row_bytes(pc, 0), "abc\x88");
  EXPECT_EQ(row_parts(pc, 0), "SSSL");
  EXPECT_EQ(row_bytes(pc, 1), "@z  ");
  EXPECT_EQ(row_parts(pc, 1), "SSSS");
  // A double-byte character after the move is read as one, not as a trail.
  write(pc, "\x88");
  // The 88h just written waits in column 2 of this row, after @z. It stays there as a broken lead
  // while the new pair fills columns 0 and 1, which gives LTLS.
  pc.bios_set_cursor(1, 0);
  // 88h is valid as a trail too, so a wait that outlived the cursor move would take this byte as
  // the second half of the old lead.
  write(pc, "\x88\x9f");
  EXPECT_EQ(row_bytes(pc, 1), "\x88\x9f\x88 ");
  EXPECT_EQ(row_parts(pc, 1), "LTLS");
}

TEST(Console, CursorPlacementIsKeptOnScreen) {
  testing::FakeHost host;
  Pc pc(screen(4, 2), host);
  // The arguments are row, then column, and the cursor comes back as column, then row: row 1,
  // column 2 reads as (2, 1).
  pc.bios_set_cursor(1, 2);
  EXPECT_EQ(pc.cursor(), std::make_pair(2, 1));
  // Each coordinate is limited on its own: row 200 becomes 1, the last row, and the column stays
  // 1. Below, column 9 becomes 3 and the row stays 0.
  pc.bios_set_cursor(200, 1);
  EXPECT_EQ(pc.cursor(), std::make_pair(1, 1));
  pc.bios_set_cursor(0, 9);
  EXPECT_EQ(pc.cursor(), std::make_pair(3, 0));
  // The character must land in the limited position, so the cursor that is reported is also the
  // one that printing uses.
  write(pc, "x");
  EXPECT_EQ(pc.cell(0, 3).byte, 'x');
}

TEST(Console, ClearBlanksEveryCellInTheCurrentAttribute) {
  testing::FakeHost host;
  Pc pc(screen(4, 2), host);
  write(pc, "ab\x88\x9f\nc\x1b[47m");
  // The blanks take the attribute in force, 0x77 after the 47, and not the one the old cells had.
  // The cursor stood after the c, so its return to (0, 0) is the clear's doing.
  pc.console_clear();
  for (int r = 0; r < 2; ++r) {
    EXPECT_EQ(row_bytes(pc, r), "    ");
    EXPECT_EQ(row_parts(pc, r), "SSSS");
    EXPECT_EQ(attributes(pc, r, 4), (std::vector<int>{0x77, 0x77, 0x77, 0x77}));
  }
  EXPECT_EQ(pc.cursor(), std::make_pair(0, 0));
}

}  // namespace
}  // namespace vokri
