// Frames written to a terminal: a small xterm-like terminal reads the bytes
// back, so that what it shows after each frame can be checked against the
// frame, and a sink counts the writes.
#include "machine/host/terminal/frame_writer.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "machine/host/terminal/frame.h"

namespace vokri {
namespace {

TerminalStrings xterm_strings() {
  TerminalStrings s;
  s.cup = "\x1b[%i%p1%d;%p2%dH";
  s.hpa = "\x1b[%i%p1%dG";
  s.csr = "\x1b[%i%p1%d;%p2%dr";
  s.ind = "\n";
  s.cud1 = "\n";
  s.ri = "\x1bM";
  s.indn = "\x1b[%p1%dS";
  s.rin = "\x1b[%p1%dT";
  s.clear = "\x1b[H\x1b[2J";
  s.el = "\x1b[K";
  s.sgr0 = "\x1b(B\x1b[m";
  s.bold = "\x1b[1m";
  s.rev = "\x1b[7m";
  s.setaf = "\x1b[3%p1%dm";
  s.setab = "\x1b[4%p1%dm";
  s.colours = s.default_colours = s.bce = true;
  return s;
}

struct TermCell {
  char32_t character = U' ';
  int foreground = -1, background = -1;
  bool bold = false;
};

// The part of xterm the writer may use; anything else fails the test.
class FakeTerminal final : public TerminalSink {
 public:
  FakeTerminal(int rows, int columns)
      : rows_(rows), columns_(columns), cells_(static_cast<size_t>(rows * columns)) {}

  int writes = 0;
  std::string last_bytes;

  void write(std::string_view bytes) override {
    ++writes;
    last_bytes = std::string(bytes);
    for (size_t i = 0; i < bytes.size();) i = step(bytes, i);
  }
  const TermCell& at(int row, int column) const {
    return cells_[static_cast<size_t>(row * columns_ + column)];
  }

 private:
  TermCell& cell(int row, int column) {
    return cells_[static_cast<size_t>(row * columns_ + column)];
  }
  TermCell blank() const { return TermCell{U' ', -1, background_, false}; }

  void scroll(int lines) {  // > 0 up, within the region
    for (int n = 0; n < (lines > 0 ? lines : -lines); ++n) {
      for (int r = lines > 0 ? top_ : bottom_; lines > 0 ? r < bottom_ : r > top_;
           r += lines > 0 ? 1 : -1)
        for (int c = 0; c < columns_; ++c) cell(r, c) = cell(r + (lines > 0 ? 1 : -1), c);
      for (int c = 0; c < columns_; ++c) cell(lines > 0 ? bottom_ : top_, c) = blank();
    }
  }

  void csi(char final, const std::vector<int>& p) {
    auto arg = [&](size_t i, int fallback) { return i < p.size() && p[i] ? p[i] : fallback; };
    switch (final) {
      case 'H':
        row_ = arg(0, 1) - 1, column_ = arg(1, 1) - 1, pending_ = false;
        break;
      case 'G':
        column_ = arg(0, 1) - 1, pending_ = false;
        break;
      case 'r':
        top_ = arg(0, 1) - 1, bottom_ = arg(1, rows_) - 1, row_ = column_ = 0;
        break;
      case 'S':
        scroll(arg(0, 1));
        break;
      case 'T':
        scroll(-arg(0, 1));
        break;
      case 'J':
        for (TermCell& c : cells_) c = blank();
        break;
      case 'K':
        for (int c = column_; c < columns_; ++c) cell(row_, c) = blank();
        break;
      case 'm':
        for (size_t i = 0; i < std::max<size_t>(p.size(), 1); ++i) {
          int v = i < p.size() ? p[i] : 0;
          if (v == 0)
            foreground_ = background_ = -1, bold_ = false;
          else if (v == 1)
            bold_ = true;
          else if (v >= 30 && v <= 37)
            foreground_ = v - 30;
          else if (v >= 40 && v <= 47)
            background_ = v - 40;
          else
            ADD_FAILURE() << "SGR " << v;
        }
        break;
      default:
        ADD_FAILURE() << "CSI " << final;
    }
  }

  size_t step(std::string_view b, size_t i) {
    const auto byte = static_cast<unsigned char>(b[i]);
    if (byte == 0x1b) {
      if (b.substr(i, 3) == "\x1b(B") return i + 3;
      if (b.substr(i, 2) == "\x1bM") {
        if (row_ == top_)
          scroll(-1);
        else
          --row_;
        return i + 2;
      }
      EXPECT_EQ(b[i + 1], '[');
      std::vector<int> params{0};
      size_t j = i + 2;
      for (; j < b.size() && (isdigit(b[j]) || b[j] == ';'); ++j) {
        if (b[j] == ';')
          params.push_back(0);
        else
          params.back() = params.back() * 10 + (b[j] - '0');
      }
      csi(b[j], params);
      return j + 1;
    }
    if (byte == '\r') return column_ = 0, pending_ = false, i + 1;
    if (byte == '\n') {
      if (row_ == bottom_)
        scroll(1);
      else
        ++row_;
      pending_ = false;
      return i + 1;
    }
    EXPECT_GE(byte, 0x20) << "control byte";
    EXPECT_FALSE(pending_) << "a character written where the terminal wraps";
    std::mbstate_t state{};
    wchar_t c = 0;
    size_t length = std::mbrtowc(&c, b.data() + i, b.size() - i, &state);
    EXPECT_TRUE(length > 0 && length <= 4);
    const int width = wcwidth(c);
    cell(row_, column_) = {static_cast<char32_t>(c), foreground_, background_, bold_};
    if (width == 2) cell(row_, column_ + 1) = {kContinuation, foreground_, background_, bold_};
    column_ += width;
    if (column_ >= columns_) column_ = columns_ - 1, pending_ = true;
    return i + length;
  }

  int rows_, columns_;
  std::vector<TermCell> cells_;
  int row_ = 0, column_ = 0;
  bool pending_ = false;
  int top_ = 0, bottom_;
  int foreground_ = -1, background_ = -1;
  bool bold_ = false;

 public:
  void start() { bottom_ = rows_ - 1; }
};

// What the terminal must show for a frame cell (normal colours its own).
TermCell shown(const ScreenCell& cell) {
  constexpr int kAnsi[] = {0, 4, 2, 6, 1, 5, 3, 7};
  const int fg = cell.attribute & 7, bg = cell.attribute >> 4 & 7;
  return {cell.character, fg == 7 ? -1 : kAnsi[fg], bg == 0 ? -1 : kAnsi[bg],
          (cell.attribute & 8) != 0};
}

void expect_shows(const FakeTerminal& terminal, const Screen& frame, int step) {
  for (int row = 0; row < frame.rows; ++row) {
    for (int column = 0; column < frame.columns; ++column) {
      TermCell want = shown(frame.at(row, column));
      const TermCell& got = terminal.at(row, column);
      ASSERT_EQ(got.character, want.character) << "step " << step << " at " << row << "," << column;
      if (want.character == kContinuation) continue;
      if (want.character == U' ') want.foreground = got.foreground, want.bold = got.bold;
      ASSERT_EQ(got.foreground, want.foreground)
          << "step " << step << " at " << row << "," << column;
      ASSERT_EQ(got.background, want.background)
          << "step " << step << " at " << row << "," << column;
      ASSERT_EQ(got.bold, want.bold) << "step " << step << " at " << row << "," << column;
    }
  }
}

class FrameWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_locale_ = std::setlocale(LC_ALL, nullptr);
    ASSERT_TRUE(std::setlocale(LC_ALL, "C.UTF-8"));
    terminal_.start();
    presenter_.reset(kRows, kColumns);
  }
  void TearDown() override { std::setlocale(LC_ALL, old_locale_.c_str()); }

  static constexpr int kRows = 8, kColumns = 14;
  std::string old_locale_;
  FakeTerminal terminal_{kRows, kColumns};
  FramePresenter presenter_{xterm_strings(), terminal_};
};

// Characters go out in UTF-8 worked out by the writer, where the locale is
// UTF-8: the bytes the locale gives, for every code point and beyond.
TEST_F(FrameWriterTest, UTF8BytesAreTheLocales) {
  std::string bytes;
  for (char32_t c = 0; c <= 0x110010; ++c) {
    bytes.clear();
    append_utf8_bytes(bytes, c);
    ASSERT_EQ(bytes, terminal_bytes(c)) << std::hex << static_cast<uint32_t>(c);
  }
}

// A row longer than the writer's buffer for characters, of characters of
// two, three and four bytes, in colours that change along it.
TEST_F(FrameWriterTest, LongRowsShowWhole) {
  FakeTerminal wide(2, 300);
  wide.start();
  FramePresenter presenter(xterm_strings(), wide);
  presenter.reset(2, 300);
  Screen frame(2, 300);
  const char32_t characters[] = {U'\u00E9', U'\u3042', U'\U0001F600', U'x'};
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column + 1 < 300; column += 2) {
      const char32_t c = characters[(column / 2 + row) % 4];
      frame.at(row, column).attribute = column == 280 ? 0x17 : 0x07;
      put_character(frame, row, column, c, wcwidth(static_cast<wchar_t>(c)));
    }
  }
  presenter.present(frame);
  expect_shows(wide, frame, 0);
}

TEST(TerminfoStrings, PaddingIsLeftOut) {
  const std::pair<std::string, std::string> cases[] = {
      {"\x1b[K$<3>", "\x1b[K"},
      {"\x1b[H\x1b[J$<50>", "\x1b[H\x1b[J"},
      {"$<2*/>\x1b[7m", "\x1b[7m"},
      {"\x1b[%i%p1%d;%p2%dH$<5.5>", "\x1b[%i%p1%d;%p2%dH"},
      {"$<>", "$<>"},
      {"a$<5", "a$<5"},
      {"$$<1>$", "$$"},
      {"plain", "plain"}};
  for (const auto& [control, without] : cases) EXPECT_EQ(without_padding(control), without);
}

// A frame like the pager's: a status row, a text area, a label row.
Screen pager_frame(int top_line, int number) {
  Screen frame(8, 14);
  const std::string status = "st " + std::to_string(number);
  for (int c = 0; c < 14; ++c)
    frame.at(0, c) = {c < int(status.size()) ? char32_t(status[c]) : U' ', 0x70};
  for (int row = 1; row < 7; ++row) {
    int line = top_line + row;
    for (int c = 0; c < 2 * (line % 5 + 1) && c + 1 < 14; c += 2)
      put_character(frame, row, c, U'\uAC00' + char32_t(line * 7 + c), 2);
  }
  frame.at(7, 1) = {U'F', 0x70};
  return frame;
}

TEST_F(FrameWriterTest, EveryFrameIsOneWriteAndAnUnchangedFrameNone) {
  presenter_.present(pager_frame(0, 1));
  EXPECT_EQ(terminal_.writes, 1);
  expect_shows(terminal_, pager_frame(0, 1), 0);
  presenter_.present(pager_frame(0, 1));
  EXPECT_EQ(terminal_.writes, 1);
  presenter_.present(pager_frame(6, 7));
  EXPECT_EQ(terminal_.writes, 2);
  expect_shows(terminal_, pager_frame(6, 7), 1);
}

TEST_F(FrameWriterTest, LineScrollsKeepTheRegionAndRecolourOnlyTheNumber) {
  presenter_.present(pager_frame(0, 1));
  presenter_.present(pager_frame(1, 2));
  EXPECT_NE(terminal_.last_bytes.find("\x1b[2;7r"), std::string::npos) << terminal_.last_bytes;
  for (int n = 2; n < 6; ++n) {
    presenter_.present(pager_frame(n, n + 1));
    expect_shows(terminal_, pager_frame(n, n + 1), n);
    const std::string& bytes = terminal_.last_bytes;
    EXPECT_EQ(bytes.find("\x1b[2;7r"), std::string::npos) << "region sent again";
    // The new number: one colour change there, one back for the new line.
    EXPECT_EQ(bytes.find("\x1b[30m"), bytes.rfind("\x1b[30m"));
    EXPECT_LT(bytes.size(), 60u) << bytes;
  }
}

// Rows written in turn start with a line feed, not a cursor address: the
// new page's rows 2 to 7 (1-based) come without one.
TEST_F(FrameWriterTest, RowsInTurnStartWithALineFeed) {
  presenter_.present(pager_frame(0, 1));
  presenter_.present(pager_frame(20, 21));
  expect_shows(terminal_, pager_frame(20, 21), 1);
  const std::string& bytes = terminal_.last_bytes;
  for (int row = 3; row <= 7; ++row)
    EXPECT_EQ(bytes.find("\x1b[" + std::to_string(row) + ";1H"), std::string::npos) << row;
  EXPECT_NE(bytes.find("\r\n"), std::string::npos) << bytes;
}

// A page down that shows the page's last row again at the top: the text
// area scrolls by all but that row, and the new rows go onto blank ones,
// nothing erased, each starting with a line feed.
TEST_F(FrameWriterTest, APageKeepingOneRowScrollsBlankRowsIn) {
  auto page = [](int top_line) {
    Screen frame(kRows, kColumns);
    frame.at(0, 0).character = U'0' + char32_t(top_line);
    for (int row = 1; row < 7; ++row)
      for (int c = 0; c < ((top_line + row) % 2 ? 1 : kColumns - 1); ++c)
        frame.at(row, c).character = U'a' + char32_t(top_line + row);
    frame.at(7, 1).character = U'F';
    return frame;
  };
  presenter_.present(page(0));
  Screen next = page(5);
  presenter_.present(next);
  expect_shows(terminal_, next, 1);
  const std::string& bytes = terminal_.last_bytes;
  EXPECT_NE(bytes.find("\x1b[5S"), std::string::npos) << bytes;
  EXPECT_EQ(bytes.find("\x1b[K"), std::string::npos) << bytes;
  EXPECT_EQ(bytes.find("\x1b[3;1H"), std::string::npos) << bytes;
}

// Random frames, each one presented and checked on the terminal.
void random_frames(int rows, int columns, FramePresenter& presenter, FakeTerminal& terminal) {
  std::mt19937 random(11);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const uint8_t attributes[] = {0x07, 0x70, 0x0F, 0x17, 0x07, 0x07};
  const char32_t characters[] = {U' ', U'a', U'b', U'\uD55C', U'\u00E9', U' '};
  Screen frame(rows, columns);
  for (int step = 0; step < 400; ++step) {
    if (pick(3) == 0) {
      // The text area moved by some rows, as the pager scrolls it.
      int lines = 1 + pick(3);
      frame = scrolled(frame, {1, rows - 2, pick(2) ? lines : -lines});
    } else if (pick(4) == 0) {
      // A new page: every row of the text area and the label row below it
      // written in turn.
      for (int row = 1; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
          frame.at(row, column) = {pick(3) ? U'x' : U' ', 0x07};
    } else if (pick(3) == 0) {
      // A page down or up that keeps one row of the text area: the new
      // rows of all lengths, some blank.
      const bool down = pick(2) != 0;
      frame = scrolled(frame, {1, rows - 2, down ? rows - 3 : 3 - rows});
      for (int row = down ? 2 : 1; row < (down ? rows - 1 : rows - 2); ++row) {
        const int length = pick(3) ? pick(columns + 1) : 0;
        for (int column = 0; column < columns; ++column)
          frame.at(row, column) = {column < length ? U'a' + char32_t(pick(26)) : U' ', 0x07};
      }
    }
    for (int n = pick(12); n > 0; --n) {
      int row = pick(rows), column = pick(columns);
      char32_t c = characters[pick(6)];
      frame.at(row, column).attribute = attributes[pick(6)];
      put_character(frame, row, column, c, c == U'\uD55C' ? 2 : 1);
    }
    presenter.present(frame);
    expect_shows(terminal, fit_frame(frame, rows, columns), step);
    if (::testing::Test::HasFailure()) return;
  }
}

// Also on a wider terminal, where long rows go out in pieces and pages
// scroll blank rows in.
TEST_F(FrameWriterTest, RandomFramesShowExactly) {
  for (const auto& [rows, columns] : {std::pair{kRows, kColumns}, std::pair{12, 70}}) {
    FakeTerminal terminal(rows, columns);
    terminal.start();
    FramePresenter presenter(xterm_strings(), terminal);
    presenter.reset(rows, columns);
    random_frames(rows, columns, presenter, terminal);
    if (HasFailure()) return;
  }
}

// Runs of cells that need only their bytes take a quicker way through the
// writer: the bytes are those of the careful way, cell by cell, for rows of
// words in changing colours, characters of one to four bytes, pairs at the
// right edge, in UTF-8 and not, on a terminal that wraps at the last cell.
TEST_F(FrameWriterTest, StraightRunsSendTheBytesOfCellByCell) {
  std::mt19937 random(23);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const char32_t characters[] = {U'a',      U'Z',          U'~',         U' ',      U'\uD55C',
                                 U'\u00E9', U'\U0001F600', kPlaceholder, U'\u4E2D', U'\x01'};
  const uint8_t attributes[] = {0x07, 0x07, 0x07, 0x70, 0x0F, 0x17, 0x47};
  for (const char* locale : {"C.UTF-8", "C"}) {
    ASSERT_TRUE(std::setlocale(LC_ALL, locale));
    for (const bool wraps : {false, true}) {
      TerminalStrings strings = xterm_strings();
      strings.last_cell_wraps = wraps;
      FrameWriter straight(strings), careful(strings, false);
      const int rows = 6, columns = 3 + pick(40);
      Screen last(rows, columns);
      for (int step = 0; step < 300; ++step) {
        Screen next = pick(4) == 0 ? scrolled(last, {1, rows - 2, rows - 3}) : last;
        for (int n = 1 + pick(3); n > 0; --n) {
          const int row = pick(rows);
          const uint8_t attribute = attributes[pick(7)];
          for (int column = 0; column < columns; ++column) {
            const char32_t c = characters[pick(4) ? pick(4) : pick(10)];
            next.at(row, column).attribute = pick(8) ? attribute : attributes[pick(7)];
            const int width = wcwidth(static_cast<wchar_t>(c));
            put_character(next, row, column, c, width == 2 ? 2 : 1);
            if (width == 2) ++column;  // over the pair's second cell
          }
        }
        const auto choices = diff_choices(last, row_hashes(last), next, row_hashes(next));
        const std::string expected = careful.shortest_frame(choices, next);
        ASSERT_EQ(straight.shortest_frame(choices, next), expected)
            << locale << " wraps " << wraps << " step " << step;
        last = std::move(next);
      }
    }
  }
}

// The quick ways of the whole path (rows marked once in the diff, text ends
// handed to the writer, updates ruled out by the fewest bytes they can
// send, straight runs) send the bytes of the careful ways, update by
// update, for pages of words and Hangul paged through, scrolled and
// recoloured, on terminals with and without the shorter moves, in UTF-8
// and not.
TEST_F(FrameWriterTest, QuickPathSendsTheBytesOfTheCarefulOne) {
  std::mt19937 random(31);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const uint8_t attributes[] = {0x07, 0x07, 0x07, 0x70, 0x0F, 0x17};
  auto random_row = [&](Screen& frame, int row) {
    const int length = pick(4) == 0 ? 0 : pick(frame.columns + 1);
    const uint8_t attribute = attributes[pick(6)];
    for (int column = 0; column < frame.columns; ++column)
      frame.at(row, column) = ScreenCell{U' ', pick(6) ? uint8_t{0x07} : attribute};
    for (int column = 0; column < length; ++column) {
      const int kind = pick(8);
      const char32_t c = kind == 0  ? U' '
                         : kind < 4 ? U'가' + char32_t(pick(400))
                                    : U'a' + char32_t(pick(26));
      frame.at(row, column).attribute = pick(5) ? uint8_t{0x07} : attribute;
      put_character(frame, row, column, c, c >= 0x1100 ? 2 : 1);
      if (c >= 0x1100) ++column;
    }
  };
  TerminalStrings short_moves = xterm_strings(), long_moves = xterm_strings();
  long_moves.hpa.clear();
  long_moves.cud1.clear();
  long_moves.last_cell_wraps = true;
  int ruled_out = 0;
  for (const char* locale : {"C.UTF-8", "C"}) {
    ASSERT_TRUE(std::setlocale(LC_ALL, locale));
    for (const TerminalStrings& strings : {short_moves, long_moves}) {
      FrameWriter quick(strings), careful(strings, false);
      const int rows = 12, columns = 20 + pick(60);
      Screen last(rows, columns);
      for (int step = 0; step < 200; ++step) {
        Screen next = last;
        const int kind = pick(4);
        if (kind == 0) {
          // A page: all rows of the text area new, some kept one row up.
          next = scrolled(last, {1, rows - 2, pick(3) ? rows - 3 : 3 - rows});
          for (int row = 1; row < rows - 1; ++row)
            if (pick(8)) random_row(next, row);
        } else if (kind == 1) {
          next = scrolled(last, {1, rows - 2, pick(2) ? 1 + pick(3) : -1 - pick(3)});
        }
        for (int n = pick(4); n > 0; --n) random_row(next, pick(rows));
        const auto last_hashes = row_hashes(last), next_hashes = row_hashes(next);
        std::vector<int> text_ends;
        const auto choices = diff_choices(last, last_hashes, next, next_hashes, &text_ends);
        const auto careful_choices =
            diff_choices(last, last_hashes, next, next_hashes, nullptr, false);
        ASSERT_EQ(choices.size(), careful_choices.size()) << "step " << step;
        for (size_t i = 0; i < choices.size(); ++i) {
          ASSERT_EQ(choices[i].scroll, careful_choices[i].scroll) << "step " << step;
          ASSERT_EQ(choices[i].spans, careful_choices[i].spans) << "step " << step;
        }
        const std::string expected = careful.shortest_frame(careful_choices, next);
        ASSERT_EQ(quick.shortest_frame(choices, next, &text_ends), expected)
            << locale << " step " << step;
        ruled_out += choices.size() > 1;
        last = std::move(next);
      }
    }
  }
  EXPECT_GT(ruled_out, 100) << "frames with two updates to weigh";
}

// Rows given by number: a row whose number the terminal's frame had is
// taken from there, moved or not, and the terminal shows what building
// every row would; also for frames smaller than the terminal (a PC screen
// on a tall terminal) and larger, which are padded or cut.
TEST_F(FrameWriterTest, RowsKeptByTheirNumbersShowWhatBuildingThemWould) {
  std::mt19937 random(5);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  std::map<std::string, uint64_t> numbers;  // a row's cells as bytes: its number
  auto number_of = [&](const Screen& frame, int row) {
    const auto* cells = reinterpret_cast<const char*>(&frame.at(row, 0));
    std::string bytes(cells, sizeof(ScreenCell) * static_cast<size_t>(frame.columns));
    return numbers.try_emplace(bytes, numbers.size() + 1).first->second;
  };
  const std::pair<int, int> sizes[] = {
      {kRows, kColumns}, {kRows - 2, kColumns - 3}, {kRows + 2, kColumns + 3}};
  for (auto [rows, columns] : sizes) {
    terminal_.start();
    presenter_.reset(kRows, kColumns);
    Screen frame(rows, columns);
    std::vector<uint64_t> versions(static_cast<size_t>(rows));
    auto copy_row = [&](int row, Screen& into) {
      for (int c = 0; c < columns; ++c) into.at(row, c) = frame.at(row, c);
    };
    int all_built = 0;
    for (int step = 0; step < 300; ++step) {
      if (pick(3) == 0)
        frame = scrolled(frame, {1, rows - 2, pick(2) ? 1 + pick(2) : -1 - pick(2)});
      for (int n = pick(4); n > 0; --n)
        put_character(frame, pick(rows), pick(columns), U'a' + char32_t(pick(3)), 1);
      for (int row = 0; row < rows; ++row)
        versions[static_cast<size_t>(row)] = number_of(frame, row);
      int built = 0;
      presenter_.present(FrameRows{rows, columns, &versions, false, [&](int row, Screen& into) {
                                     ++built;
                                     copy_row(row, into);
                                   }});
      EXPECT_EQ(built, presenter_.rows_built());
      all_built += built;
      expect_shows(terminal_, fit_frame(frame, kRows, kColumns), step);
      if (HasFailure()) return;
    }
    EXPECT_LT(all_built, 300 * rows / 2) << "rows are kept, " << rows << "x" << columns;
    int built = 0;
    presenter_.present(FrameRows{rows, columns, &versions, false, [&](int, Screen&) { ++built; }});
    EXPECT_EQ(built, 0) << "the same frame again builds nothing";
    presenter_.present(FrameRows{rows, columns, &versions, true, [&](int row, Screen& into) {
                                   ++built;
                                   copy_row(row, into);
                                 }});
    EXPECT_EQ(built, rows) << "renumbered rows are all built again";
  }
}

}  // namespace
}  // namespace vokri
