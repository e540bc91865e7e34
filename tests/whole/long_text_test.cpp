// Texts longer and wider than a screen: every line reachable by paging and
// printed, and every row a clean cut of the text's own characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/whole/whole_support.h"

namespace vokri::testing {
namespace {

const std::string kEscpOut = "\x1bM\x1c.";

// The rows the printer received, each without its margin and mode strings:
// a text of single bytes only.
std::vector<std::string> printed_rows(const std::string& printer) {
  std::vector<std::string> rows;
  size_t at = 2;  // after the init string
  const std::string head = kEscpOut + std::string(8, ' ');
  while (printer.compare(at, head.size(), head) == 0) {
    at += head.size();
    std::string row;
    for (; printer.compare(at, kEscpOut.size(), kEscpOut) == 0; at += kEscpOut.size() + 1) {
      row.push_back(printer[at + kEscpOut.size()]);
    }
    EXPECT_EQ(printer.substr(at, 2), "\r\n");
    rows.push_back(row);
    at += 2;
  }
  EXPECT_EQ(printer.substr(at), "\x0c");
  return rows;
}

TEST(LongText, EveryLineOf1500IsReachedByPaging) {
  TempFile text(numbered_lines(1500), "l.txt");
  SimRun run;
  std::string keys = "snap";
  for (int i = 0; i < 70; ++i) keys += " PgDn snap";
  run.keys(keys + " Esc");
  ASSERT_EQ(run.run({font_option(), text.path()}), 0);
  std::vector<bool> seen(1500, false);
  for (size_t s = 0; s + 1 < run.screens.size(); ++s) {
    const Snapshot& screen = run.screens[s];
    EXPECT_EQ(screen.text[0].substr(20, 10), shown_top_line(screen) + "/1499 ");
    int top = std::stoi(shown_top_line(screen));
    for (int row = 1; row <= 23; ++row) {
      std::string expected = "line " + std::to_string(top + row - 1);
      ASSERT_EQ(screen.text[static_cast<size_t>(row)].substr(0, expected.size() + 1),
                expected + " ");
      seen[static_cast<size_t>(top + row - 1)] = true;
    }
  }
  EXPECT_EQ(std::count(seen.begin(), seen.end(), false), 0);
  EXPECT_EQ(shown_top_line(run.screens[run.screens.size() - 2]), "1477");
}

TEST(LongText, EveryLineOf1500IsPrinted) {
  TempFile text(numbered_lines(1500), "l.txt");
  SimRun run;
  ASSERT_EQ(run.run({font_option(), "-kw", "-e", text.path()}), 0);
  std::vector<std::string> rows = printed_rows(run.printer);
  ASSERT_EQ(rows.size(), 1500u);
  for (int i = 0; i < 1500; ++i)
    EXPECT_EQ(rows[static_cast<size_t>(i)], "line " + std::to_string(i));
}

// 600 lines of 300 bytes, with tabs: each line four rows of what fits.
TEST(LongText, LongLinesArePrintedAndShownWhole) {
  std::string line;
  for (int i = 0; i < 30; ++i)
    line += "word\t" + std::string(3, static_cast<char>('a' + i % 26)) + "  ";
  std::string text_bytes;
  for (int i = 0; i < 600; ++i) text_bytes += line + "\n";
  TempFile text(text_bytes, "w.txt");
  SimRun print;
  ASSERT_EQ(print.run({font_option(), "-kw", "-e", text.path()}), 0);
  std::vector<std::string> rows = printed_rows(print.printer);
  std::string joined;
  for (const std::string& row : rows) joined += row;
  std::string expected = text_bytes;
  std::erase(expected, '\n');
  EXPECT_EQ(joined, expected);
  // A tab's stop takes its columns: "word" and its tab are 8 of them.
  EXPECT_EQ(rows.size() % 600, 0u);
  EXPECT_EQ(rows[0], line.substr(0, rows[0].size()));

  SimRun view;
  view.keys("snap Esc");
  ASSERT_EQ(view.run({font_option(), "-kw", text.path()}), 0);
  EXPECT_EQ(view.screens[0].text[0].substr(20, 9), "   0/" + std::to_string(rows.size() - 1));
  EXPECT_EQ(view.screens[0].text[1].substr(0, 13), "word    aaa  ");
}

struct CleanCut {
  const char* name;
  const char* mode;
  std::string open, close;  // around each line's Hangul
  std::string (*code)(int);
};

std::string ks_code(int k) { return {static_cast<char>(0xB0), static_cast<char>(0xA1 + k % 94)}; }
std::string kw_code(int k) { return {static_cast<char>(0x88), static_cast<char>(0x9F + k % 94)}; }

// Three lines of 150 Hangul characters each: on screen, every row's glyphs
// follow each other from column 0, and read row by row they are the text's.
TEST(LongText, RowsOfLongHangulLinesAreCleanCuts) {
  const CleanCut cases[] = {
      {"KS", "-ks", "", "", ks_code},
      {"KW", "-kw", "", "", kw_code},
      {"markers", "-an", "[:", ":]", kw_code},
  };
  for (const CleanCut& c : cases) {
    std::string bytes;
    for (int line = 0; line < 3; ++line) {
      bytes += "x" + c.open;
      for (int k = 0; k < 150; ++k) bytes += c.code(k);
      bytes += c.close + "\n";
    }
    TempFile text(bytes, "h.txt");
    SimRun run;
    run.keys("snap Esc");
    ASSERT_EQ(run.run({font_option(), c.mode, text.path()}), 0) << c.name;
    const Snapshot& s = run.screens[0];
    std::vector<int> slots;
    for (int row = 1; row <= 12; ++row) {
      // Each line's "x" comes first, so its last glyph on the row would
      // start in the last column: it starts the next row.
      int first = row % 4 == 1 ? 1 : 0;
      int count = row % 4 == 1 ? 39 : row % 4 == 0 ? 31 : 40;
      for (int g = 0; g < count; ++g) slots.push_back(slot_at(s, row, first + 2 * g));
      EXPECT_EQ(s.text[static_cast<size_t>(row)].find("\xef\xbf\xbd"), std::string::npos)
          << c.name << " row " << row;
    }
    for (size_t i = 0; i < slots.size(); ++i) {
      ASSERT_EQ(slots[i], 986 + static_cast<int>(i % 150) % 94) << c.name << " glyph " << i;
    }
  }
}

}  // namespace
}  // namespace vokri::testing
