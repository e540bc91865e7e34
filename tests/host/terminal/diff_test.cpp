#include "machine/host/terminal/diff.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "machine/host/terminal/frame.h"

namespace vokri {
namespace {

// One ASCII character a cell; '@' stands for a double-width character over
// its cell and the next.
Screen frame_of(const std::vector<std::string>& rows) {
  Screen frame(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()));
  for (int row = 0; row < frame.rows; ++row) {
    for (int column = 0; column < frame.columns; ++column) {
      char c = rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
      if (c == '@') {
        put_character(frame, row, column, U'\uD55C', 2);
        ++column;
      } else {
        frame.at(row, column).character = static_cast<char32_t>(c);
      }
    }
  }
  return frame;
}

// What the terminal shows after the update is applied to `last`.
Screen apply(const Screen& last, const FrameUpdate& update, const Screen& next) {
  Screen shown = update.scroll ? scrolled(last, *update.scroll) : last;
  for (const RowSpan& span : update.spans) {
    for (int column = span.first; column <= span.last; ++column) {
      shown.at(span.row, column) = next.at(span.row, column);
    }
  }
  return shown;
}

TEST(TerminalDiff, SameFrameSendsNothing) {
  Screen frame = frame_of({"status", "line 1", "line 2"});
  EXPECT_TRUE(diff(frame, frame).empty());
}

TEST(TerminalDiff, ChangedCellsOnlyAndGapsSplitSpans) {
  Screen last = frame_of({"abcdefghijklmnop", "unchanged row..."});
  Screen next = frame_of({"aXcdeYghijklmnoZ", "unchanged row..."});
  FrameUpdate update = diff(last, next);
  EXPECT_FALSE(update.scroll);
  // X and Y are close enough to go in one span; Z is far.
  EXPECT_EQ(update.spans, (std::vector<RowSpan>{{0, 1, 5}, {0, 15, 15}}));
  EXPECT_EQ(apply(last, update, next), next);
}

TEST(TerminalDiff, TextAreaScrolledUpByOneRow) {
  // A pager's line down: the text area (rows 1-4) moves up, a new line
  // comes in at the bottom, the status line's number changes.
  Screen last = frame_of({"top 0", "one..", "two..", "three", "four.", "label"});
  Screen next = frame_of({"top 1", "two..", "three", "four.", "five.", "label"});
  FrameUpdate update = diff(last, next);
  ASSERT_TRUE(update.scroll);
  EXPECT_EQ(*update.scroll, (TerminalScroll{1, 4, 1}));
  EXPECT_EQ(update.spans, (std::vector<RowSpan>{{0, 4, 4}, {4, 0, 4}}));
  EXPECT_EQ(apply(last, update, next), next);
}

TEST(TerminalDiff, TextAreaScrolledDownByOneRow) {
  Screen last = frame_of({"top 2", "two..", "three", "four.", "five.", "label"});
  Screen next = frame_of({"top 1", "one..", "two..", "three", "four.", "label"});
  FrameUpdate update = diff(last, next);
  ASSERT_TRUE(update.scroll);
  EXPECT_EQ(*update.scroll, (TerminalScroll{1, 4, -1}));
  EXPECT_EQ(update.spans, (std::vector<RowSpan>{{0, 4, 4}, {1, 0, 4}}));
  EXPECT_EQ(apply(last, update, next), next);
}

TEST(TerminalDiff, SeveralRowsScrolledAtOnce) {
  // A print run between two presents: three lines went by.
  Screen last = frame_of({"0", "a", "b", "c", "d", "e", "f", "-"});
  Screen next = frame_of({"3", "d", "e", "f", "g", "h", "i", "-"});
  FrameUpdate update = diff(last, next);
  ASSERT_TRUE(update.scroll);
  EXPECT_EQ(*update.scroll, (TerminalScroll{1, 6, 3}));
  EXPECT_EQ(apply(last, update, next), next);
}

TEST(TerminalDiff, PageChangeIsNoScroll) {
  // Equal blank rows and one repeated line are no reason to scroll.
  Screen last = frame_of({"top", "aaa", "bbb", "   ", "   ", "---"});
  Screen next = frame_of({"top", "bbb", "ccc", "ddd", "   ", "---"});
  FrameUpdate update = diff(last, next);
  EXPECT_FALSE(update.scroll);
  EXPECT_EQ(apply(last, update, next), next);
}

TEST(TerminalDiff, SpansKeepDoubleWidthCharactersWhole) {
  Screen last = frame_of({"ab@cd", "xxxxx"});
  Screen next = frame_of({"ab@cd", "xxxxx"});
  // The right half alone changes attribute: the whole character is sent.
  next.at(0, 3).attribute = 0x70;
  FrameUpdate update = diff(last, next);
  EXPECT_EQ(update.spans, (std::vector<RowSpan>{{0, 2, 3}}));

  Screen wide = frame_of({"x@@x", "...."});
  Screen narrow = frame_of({"xa@x", "...."});
  update = diff(wide, narrow);
  for (const RowSpan& span : update.spans) {
    EXPECT_NE(narrow.at(span.row, span.first).character, kContinuation);
    if (span.last + 1 < narrow.columns) {
      EXPECT_NE(narrow.at(span.row, span.last + 1).character, kContinuation);
    }
  }
  EXPECT_EQ(apply(wide, update, narrow), narrow);
}

// The pager's page down: its last row comes back at the top. diff() keeps
// to writing rows over; the choice beside it scrolls by all but that row.
TEST(TerminalDiff, PageKeepingOneRowIsWeighedAsAScroll) {
  Screen last = frame_of({"top 1         ", "aaaaaaaaaaaaaa", "bbbbbbbbbbbbbb", "cccccccccccccc",
                          "dddddddddddddd", "label         "});
  Screen next = frame_of({"top 2         ", "dddddddddddddd", "eeeeeeeeeeeeee", "ffffffffffffff",
                          "              ", "label         "});
  std::vector<FrameUpdate> choices = diff_choices(last, row_hashes(last), next, row_hashes(next));
  ASSERT_EQ(choices.size(), 2u);
  EXPECT_FALSE(choices[0].scroll);
  ASSERT_TRUE(choices[1].scroll);
  EXPECT_EQ(*choices[1].scroll, (TerminalScroll{1, 4, 3}));
  EXPECT_EQ(choices[1].spans, (std::vector<RowSpan>{{0, 4, 4}, {2, 0, 13}, {3, 0, 13}}));
}

// Whatever choice the writer takes, the terminal ends up showing `next`.
TEST(TerminalDiff, EveryChoiceBringsTheNextFrame) {
  std::mt19937 random(3);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const char* lines[] = {"aaaa", "bb  ", "    ", "cccc", "d   ", "    "};
  auto random_frame = [&] {
    std::vector<std::string> rows;
    for (int row = 0; row < 9; ++row) rows.push_back(lines[pick(6)]);
    return frame_of(rows);
  };
  Screen last = random_frame();
  int scrolled_choices = 0;
  for (int step = 0; step < 300; ++step) {
    Screen next = pick(2) ? random_frame() : scrolled(last, {pick(3), 8 - pick(3), pick(7) - 3});
    if (pick(2)) next.at(pick(9), pick(4)).character = U'z';
    const std::vector<FrameUpdate> choices =
        diff_choices(last, row_hashes(last), next, row_hashes(next));
    EXPECT_EQ(choices.front().spans, diff(last, next).spans);
    for (const FrameUpdate& choice : choices) {
      ASSERT_EQ(apply(last, choice, next), next) << "step " << step;
      scrolled_choices += choice.scroll ? 1 : 0;
    }
    last = next;
  }
  EXPECT_GT(scrolled_choices, 50);
}

// The spans of every choice are the cells that differ once the terminal has
// scrolled, found one by one: joined across fewer than five equal cells,
// widened to whole double-width characters.
TEST(TerminalDiff, SpansAreTheChangedCellsFoundOneByOne) {
  std::mt19937 random(17);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const int rows = 7, columns = 30;
  auto reference_spans = [&](const Screen& shown, const Screen& next) {
    std::vector<RowSpan> spans;
    for (int row = 0; row < rows; ++row) {
      int open_first = -1, open_last = -1;
      for (int column = 0; column < columns; ++column) {
        if (shown.at(row, column) == next.at(row, column)) continue;
        if (open_first >= 0 && column - open_last < 5) {
          open_last = column;
          continue;
        }
        if (open_first >= 0) spans.push_back({row, open_first, open_last});
        open_first = open_last = column;
      }
      if (open_first >= 0) spans.push_back({row, open_first, open_last});
    }
    for (RowSpan& span : spans) {
      if (span.first > 0 && next.at(span.row, span.first).character == kContinuation) --span.first;
      if (span.last + 1 < columns && next.at(span.row, span.last + 1).character == kContinuation)
        ++span.last;
    }
    return spans;
  };
  Screen last(rows, columns);
  for (int step = 0; step < 400; ++step) {
    Screen next = pick(3) ? last : scrolled(last, {1, rows - 2, pick(2) ? rows - 3 : 3 - rows});
    for (int n = pick(40); n > 0; --n) {
      const int row = pick(rows), column = pick(columns);
      next.at(row, column).attribute = pick(4) ? 0x07 : 0x70;
      put_character(next, row, column, pick(5) ? U'a' + char32_t(pick(3)) : U'\uD55C',
                    pick(5) ? 1 : 2);
    }
    if (pick(4) == 0) next.at(pick(rows), 0).character = U'z';
    for (const FrameUpdate& choice : diff_choices(last, row_hashes(last), next, row_hashes(next))) {
      const Screen shown = choice.scroll ? scrolled(last, *choice.scroll) : last;
      ASSERT_EQ(choice.spans, reference_spans(shown, next)) << "step " << step;
    }
    last = next;
  }
}

TEST(TerminalDiff, DifferentSizeRedrawsFromBlank) {
  Screen last = frame_of({"abc"});
  Screen next = frame_of({"ab ", "  z"});
  FrameUpdate update = diff(last, next);
  EXPECT_EQ(apply(Screen(2, 3), update, next), next);
  EXPECT_EQ(update.spans, (std::vector<RowSpan>{{0, 0, 1}, {1, 2, 2}}));
}

TEST(ScreenFit, CutsAndPadsWithoutHalfCharacters) {
  // Index 3 is the double-width character's right half.
  Screen frame = frame_of({"ab@_", "cdef"});
  Screen cut = fit_frame(frame, 1, 3);
  EXPECT_EQ(cut, frame_of({"ab "}));
  Screen padded = fit_frame(frame, 3, 5);
  EXPECT_EQ(padded.at(0, 2).character, U'\uD55C');
  EXPECT_EQ(padded.at(0, 3).character, kContinuation);
  EXPECT_EQ(padded.at(2, 4), ScreenCell{});
}

TEST(ScreenPut, OverwritingHalfACharacterLeavesAPlaceholder) {
  Screen frame = frame_of({"@_@_"});
  put_character(frame, 0, 1, U'x', 1);
  EXPECT_EQ(frame.at(0, 0).character, kPlaceholder);
  EXPECT_EQ(frame.at(0, 1).character, U'x');
  // A double-width character that does not fit, or can't be shown.
  put_character(frame, 0, 3, U'\uD55C', 2);
  EXPECT_EQ(frame.at(0, 3).character, kPlaceholder);
  put_character(frame, 0, 2, U'\uD55C', -1);
  EXPECT_EQ(frame.at(0, 2).character, kPlaceholder);
}

}  // namespace
}  // namespace vokri
