// A text read from a file a window at a time, or from a stream as it comes,
// is cut into the same rows, with the same states and bytes, as the same
// text held whole; a file that shrinks while it is shown reads as ending
// sooner.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "control/system.h"
#include "tests/support/line_table.h"
#include "tests/support/recording_services.h"
#include "tests/support/temp_dir.h"

namespace vokri::testing {
namespace {

struct Row {
  size_t offset;
  int16_t state;
  std::string bytes;
  bool operator==(const Row&) const = default;
};

// DOS text mode, written plainly: every CR dropped, a Ctrl-Z ends it.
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

class RowsFromFileTest : public ::testing::Test {
 protected:
  void set_mode(int16_t mode) {
    system->display.screen_geometry.columns = 80;
    system->settings.text_mode = mode;
    set_marker_style(*system, 0);
  }
  // The file's rows, cut as the pager cuts them: a first piece, then steps.
  std::vector<Row> file_rows(const std::string& bytes) {
    std::string path = dir.write("t.txt", bytes);
    TextInput input;
    input.file.reset(std::fopen(path.c_str(), "rb"));
    load_text(*system, input);
    start_rows(*system, system->program.text);
    cut_through_offset(*system, 1000);
    while (cut_step(*system)) {
    }
    return rows();
  }
  std::vector<Row> whole_rows(const std::string& text) {
    cut_rows(*system, text);
    return rows();
  }
  std::vector<Row> rows() {
    const RowTable& table = system->text.line_table;
    std::vector<Row> out;
    for (int32_t i = 0; i <= last_line(table); ++i)
      out.push_back({row_offset(table, i), line_state(table, i), std::string(row_text(table, i))});
    return out;
  }
  RecordingServices services;
  std::unique_ptr<System> system = std::make_unique<System>(services);
  TempDir dir;
};

TEST_F(RowsFromFileTest, CutAsTheTextHeldWhole) {
  struct Case {
    const char* name;
    int16_t mode;
    std::string bytes;
  };
  const size_t kBig = 3 << 20;  // several windows and raw blocks
  const std::vector<Case> cases = {
      {"CR LF lines", MODE_KS, repeated("\xb0\xa1\xb0\xa2 line\r\n", kBig)},
      {"pairs and markers across every boundary", MODE_AN,
       repeated("ab[:\x88\x9f\x88\xe1:]c\t\x81\x6d:x:\x81\x6e \r", kBig)},
      {"a line longer than a window", MODE_KW, std::string(kBig, 'w') + "\nend\n"},
      {"markers filling more than a window in one row", MODE_AN,
       "x" + repeated(":]", 600000) + "y\n[:\x88\x9f\n"},
      {"a Ctrl-Z past the first megabyte", MODE_KS,
       repeated("line\r\n", 1500000) + "\x1a" + "after\n"},
      {"no line feed at the end", MODE_TEXT, repeated("0123456789", 200000)},
  };
  for (const Case& c : cases) {
    set_mode(c.mode);
    std::vector<Row> from_file = file_rows(c.bytes);
    EXPECT_FALSE(from_file.empty()) << c.name;
    EXPECT_TRUE(from_file == whole_rows(as_dos_text(c.bytes))) << c.name;
  }
}

// Rows past the first piece wait for a need: a row asked for is cut then.
TEST_F(RowsFromFileTest, RowsAreCutAsTheyAreNeeded) {
  set_mode(MODE_KS);
  std::string bytes = repeated("row\n", 4 << 20);
  std::string path = dir.write("t.txt", bytes);
  TextInput input;
  input.file.reset(std::fopen(path.c_str(), "rb"));
  load_text(*system, input);
  start_rows(*system, system->program.text);
  cut_through_offset(*system, kFirstCutBytes);
  const RowTable& table = system->text.line_table;
  EXPECT_FALSE(table.cut_done);
  EXPECT_LT(last_line(table), 1000000);
  EXPECT_TRUE(cut_through_row(*system, 1000000));
  EXPECT_EQ(row_text(table, 1000000), "row\n");
  EXPECT_FALSE(cut_through_row(*system, 2000000));
  EXPECT_TRUE(table.cut_done);
  EXPECT_EQ(last_line(table), (4 << 20) / 4 - 1);
}

// A file cut short after its rows were cut: the rows read what is left, and
// the cut ends where the bytes end.
TEST_F(RowsFromFileTest, AFileThatShrinksReadsAsEndingSooner) {
  set_mode(MODE_KS);
  std::string bytes = repeated("0123456789abcde\n", 4 << 20);
  std::string path = dir.write("t.txt", bytes);
  TextInput input;
  input.file.reset(std::fopen(path.c_str(), "rb"));
  load_text(*system, input);
  start_rows(*system, system->program.text);
  ASSERT_TRUE(cut_through_row(*system, 100000));
  ASSERT_EQ(truncate(path.c_str(), 1 << 20), 0);
  const RowTable& table = system->text.line_table;
  EXPECT_FALSE(cut_through_row(*system, INT32_MAX - 1));
  EXPECT_LE(row_offset(table, last_line(table) + 1), size_t{2} << 20);
  EXPECT_EQ(row_text(table, 10), "0123456789abcde\n");
  EXPECT_EQ(row_text(table, 100000), "");  // gone with the bytes
}

// Standard input that comes in bursts, as from a producer that writes now
// and then: a burst is ready once the one before it is read, and comes
// when the reader waits for it or the producer is let write (come).
class BurstServices : public RecordingServices {
 public:
  std::vector<std::string> bursts;
  size_t burst = 0;
  size_t at = 0;
  int waits = 0;
  size_t standard_input_ready() override {
    if (burst == bursts.size()) return 1;  // the end, told at once
    return bursts[burst].size() - at;
  }
  int standard_input() override {
    if (burst < bursts.size() && at == bursts[burst].size()) {
      ++waits;
      come();
    }
    if (burst == bursts.size()) return -1;
    return static_cast<uint8_t>(bursts[burst][at++]);
  }
  bool come() {
    if (burst == bursts.size() || at < bursts[burst].size()) return false;
    ++burst;
    at = 0;
    return true;
  }
};

std::vector<std::string> in_bursts(const std::string& bytes, const std::vector<size_t>& sizes) {
  std::vector<std::string> bursts;
  for (size_t at = 0, i = 0; at < bytes.size(); at += bursts.back().size(), ++i)
    bursts.push_back(bytes.substr(at, sizes[i % sizes.size()]));
  return bursts;
}

class RowsFromStreamTest : public RowsFromFileTest {
 protected:
  RowsFromStreamTest() { system = std::make_unique<System>(bursty); }
  void open(const std::string& bytes, const std::vector<size_t>& sizes) {
    bursty.bursts = in_bursts(bytes, sizes);
    bursty.burst = bursty.at = 0;
    bursty.waits = 0;
    TextInput input;
    load_text(*system, input);
    start_rows(*system, system->program.text);
  }
  BurstServices bursty;
};

// Cut as the key wait cuts: what has come, never waiting, the producer let
// write whenever the cut has caught up. A burst ends anywhere: inside a
// pair, a marker, a CR LF, a line longer than a view.
TEST_F(RowsFromStreamTest, CutAsItComesAsTheTextHeldWhole) {
  struct Case {
    const char* name;
    int16_t mode;
    std::string bytes;
  };
  const size_t kSize = 600000;
  const std::vector<Case> cases = {
      {"CR LF lines", MODE_KS, repeated("\xb0\xa1\xb0\xa2 line\r\n", kSize)},
      {"pairs and markers", MODE_AN,
       repeated("ab[:\x88\x9f\x88\xe1:]c\t\x81\x6d:x:\x81\x6e \r\n", kSize)},
      {"a lead before a line feed", MODE_KS, repeated("abc\xb0\nd\xb0\xa1\n", kSize)},
      {"a line longer than a view", MODE_KW, std::string(300000, 'w') + "\nend\n"},
      {"a Ctrl-Z in the middle", MODE_KS, repeated("line\r\n", kSize) + "\x1a" + "after\n"},
      {"no line feed at the end", MODE_TEXT, repeated("0123456789", kSize / 10)},
  };
  const std::vector<std::vector<size_t>> splits = {{1, 2, 3, 61, 64, 65, 4097}, {131073, 7, 70001}};
  for (const Case& c : cases) {
    for (const auto& sizes : splits) {
      set_mode(c.mode);
      open(c.bytes, sizes);
      cut_ready_through_offset(*system, kFirstCutBytes);
      const RowTable& table = system->text.line_table;
      int steps = 0;
      while (cut_step(*system) && ++steps < 1000000) {
        if (table.cut_awaits_text) bursty.come();
      }
      EXPECT_EQ(bursty.waits, 0) << c.name;
      std::vector<Row> from_stream = rows();
      EXPECT_TRUE(from_stream == whole_rows(as_dos_text(c.bytes))) << c.name << " " << sizes[0];
    }
  }
}

// The first cut takes the lines that have come and waits for nothing; a
// row asked for is waited for, but not once it has come.
TEST_F(RowsFromStreamTest, WhatHasComeAtOnceARowAskedForWaitedFor) {
  set_mode(MODE_KS);
  std::string lines;
  for (int i = 0; i < 100; ++i) lines += "line " + std::to_string(i) + "\n";
  open(lines, {40, 1000});  // "line 0" to "line 4" and the start of "line 5"
  cut_ready_through_offset(*system, kFirstCutBytes);
  const RowTable& table = system->text.line_table;
  EXPECT_EQ(bursty.waits, 0);
  EXPECT_EQ(last_line(table), 4);
  EXPECT_TRUE(table.cut_awaits_text);
  EXPECT_FALSE(table.cut_done);
  EXPECT_TRUE(cut_through_row(*system, 50));
  EXPECT_EQ(bursty.waits, 1);
  EXPECT_EQ(row_text(table, 5), "line 5\n");
  EXPECT_EQ(row_text(table, 50), "line 50\n");
  EXPECT_TRUE(cut_through_row(*system, 90));  // in the burst that came
  EXPECT_EQ(bursty.waits, 1);
  EXPECT_FALSE(cut_through_row(*system, 100));
  EXPECT_TRUE(table.cut_done);
  EXPECT_EQ(last_line(table), 99);
}

}  // namespace
}  // namespace vokri::testing

namespace vokri::testing {
namespace {

// Entries read back as they went in, whether a block keeps them in 4 bytes
// or has to widen to 8 for rows that lie far apart.
TEST(RowListTest, EntriesReadBackAcrossBlocksAndWideRows) {
  struct Case {
    const char* name;
    uint64_t step;  // between one entry and the next
  };
  const Case cases[] = {
      {"short rows", 82},
      {"rows a megabyte long", uint64_t{2} << 20},
      {"rows far apart: blocks widen", uint64_t{1} << 31},
  };
  for (const Case& c : cases) {
    RowList rows;
    std::vector<uint64_t> entries;
    for (uint64_t i = 0; i < 200000; ++i) entries.push_back((i * c.step) << 1 | (i % 3 == 0));
    for (uint64_t entry : entries) rows.push_back(entry);
    rows.set(70000, entries[70000] ^ 1);
    entries[70000] ^= 1;
    ASSERT_EQ(rows.size(), entries.size()) << c.name;
    bool same = true;
    for (size_t i = 0; i < entries.size(); ++i) same = same && rows[i] == entries[i];
    EXPECT_TRUE(same) << c.name;
  }
}

}  // namespace
}  // namespace vokri::testing
