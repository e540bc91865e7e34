// The end's rows, cut from a line start read back from the end of a file,
// are the whole cut's last rows with their states; cut further back page
// by page they stay so, and once the cut from the start knows where they
// begin they give way to its rows at the same place.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "control/system.h"
#include "tests/support/recording_services.h"
#include "tests/support/temp_dir.h"

namespace vokri::testing {
namespace {

struct Row {
  int16_t state;
  std::string bytes;
  bool operator==(const Row&) const = default;
};

std::string as_dos_text(const std::string& bytes) {
  std::string text;
  for (char c : bytes) {
    if (c == '\x1a') break;
    if (c != '\r') text += c;
  }
  return text;
}

std::string repeated(const std::string& piece, size_t size) {
  std::string out;
  while (out.size() < size) out += piece;
  return out;
}

class TailRowsTest : public ::testing::Test {
 protected:
  static constexpr int32_t kPageRows = 23;

  void open(int16_t mode, const std::string& bytes) {
    system->display.screen_geometry.columns = 80;
    system->settings.text_mode = mode;
    set_marker_style(*system, 0);
    std::string path = dir.write("t.txt", bytes);
    TextInput input;
    input.file.reset(std::fopen(path.c_str(), "rb"));
    load_text(*system, input);
    start_rows(*system, system->program.text);
    cut_through_offset(*system, 1000);
  }
  std::vector<Row> rows() {
    const RowTable& table = system->text.line_table;
    std::vector<Row> out;
    for (int32_t i = 0; i <= last_line(table); ++i)
      out.push_back({line_state(table, i), std::string(row_text(table, i))});
    return out;
  }
  std::vector<Row> whole_rows(const std::string& text) {
    auto other = std::make_unique<System>(services);
    other->display.screen_geometry.columns = 80;
    other->settings.text_mode = system->settings.text_mode;
    set_marker_style(*other, 0);
    cut_rows(*other, text);
    std::vector<Row> out;
    const RowTable& table = other->text.line_table;
    for (int32_t i = 0; i <= last_line(table); ++i)
      out.push_back({line_state(table, i), std::string(row_text(table, i))});
    return out;
  }
  RecordingServices services;
  std::unique_ptr<System> system = std::make_unique<System>(services);
  TempDir dir;
};

bool ends_with(const std::vector<Row>& whole, const std::vector<Row>& tail) {
  return tail.size() <= whole.size() &&
         std::equal(tail.begin(), tail.end(),
                    whole.end() - static_cast<std::ptrdiff_t>(tail.size()));
}

TEST_F(TailRowsTest, PageUpsFromTheEndGiveTheWholeCutsRowsUntilTheCutMeetsThem) {
  struct Case {
    const char* name;
    int16_t mode;
    std::string bytes;
  };
  const size_t kSize = 700 << 10;  // raw blocks and windows past the first cut
  const std::vector<Case> cases = {
      {"KS lines", MODE_KS, repeated("\xb0\xa1\xb0\xa2 line\n", kSize)},
      {"AN with markers across lines", MODE_AN,
       repeated("ab[:\x88\x9f\x88\xe1\n\x88\x9f:]c\t\x81\x6d:x\n:\x81\x6e \x88\x9f\n", kSize)},
      {"lines longer than a row", MODE_KW,
       repeated(std::string(300, 'w') + "\t\x88\x9f" + std::string(77, 'v') + "\n", kSize)},
      {"no final line feed", MODE_TEXT, repeated("0123456789 abc\n", kSize) + "last"},
      {"CR LF lines", MODE_KS, repeated("\xb0\xa1 crlf line\r\n", kSize)},
  };
  for (const Case& c : cases) {
    open(c.mode, c.bytes);
    const std::vector<Row> whole = whole_rows(as_dos_text(c.bytes));
    ASSERT_TRUE(start_tail(*system, kPageRows)) << c.name;
    std::vector<Row> tail = rows();
    EXPECT_GE(tail.size(), size_t{kPageRows}) << c.name;
    EXPECT_TRUE(ends_with(whole, tail)) << c.name;
    // Page up from the end's first page until the cut knows where they begin.
    int32_t top = last_line(system->text.line_table) - (kPageRows - 1);
    int pages = 0;
    while (!tail_placed(*system)) {
      top -= kPageRows - 1;
      if (top < 0) top += extend_tail(*system, kPageRows - 1);
      ASSERT_GE(top, 0) << c.name;
      ++pages;
    }
    tail = rows();
    EXPECT_GT(pages, 100) << c.name;
    EXPECT_TRUE(ends_with(whole, tail)) << c.name;
    const int32_t shown_from_end = static_cast<int32_t>(tail.size()) - top;
    const int32_t joined = join_tail(*system, top);
    EXPECT_EQ(joined, static_cast<int32_t>(whole.size()) - shown_from_end) << c.name;
    EXPECT_EQ(system->text.line_table.tail, nullptr) << c.name;
    ASSERT_TRUE(cut_through_row(*system, joined + kPageRows)) << c.name;
    for (int32_t i = 0; i < kPageRows; ++i) {
      const RowTable& table = system->text.line_table;
      EXPECT_EQ((Row{line_state(table, joined + i), std::string(row_text(table, joined + i))}),
                whole[static_cast<size_t>(joined + i)])
          << c.name << " row " << joined + i;
    }
  }
}

// Where the end's rows can't be sure they are not made: the whole cut then
// finds them. A Ctrl-Z before them is met only by the cut, which never
// places them.
TEST_F(TailRowsTest, NotMadeWhereTheyCantBeSure) {
  const size_t kSize = 300 << 10;
  struct Case {
    const char* name;
    int16_t mode;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"Hangul on from the start, no marker after", MODE_AN,
       "[:" + repeated("\x88\x9f\x88\xe1 line\n", kSize)},
      {"one line longer than any look back", MODE_KS, "a\n" + std::string(size_t{3} << 20, 'x')},
      {"a Ctrl-Z near the end", MODE_KS, repeated("line\n", kSize) + "\x1a" + "after\n"},
  };
  for (const Case& c : cases) {
    open(c.mode, c.bytes);
    EXPECT_FALSE(start_tail(*system, kPageRows)) << c.name;
    EXPECT_EQ(system->text.line_table.tail, nullptr) << c.name;
  }
  open(MODE_KS, repeated("line\n", kSize) + "\x1a" + repeated("after\n", kSize));
  ASSERT_TRUE(start_tail(*system, kPageRows));
  while (cut_step(*system)) {
  }
  EXPECT_FALSE(tail_placed(*system));
}

}  // namespace
}  // namespace vokri::testing
