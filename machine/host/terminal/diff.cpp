#include "machine/host/terminal/diff.h"

#include <algorithm>
#include <cstdlib>

namespace vokri {

namespace {

// Unchanged cells shorter than this between two changes are rewritten
// rather than skipped: moving the cursor costs about as much.
constexpr int kSpanGap = 4;
// A scroll pays off once it saves rewriting this many rows.
constexpr int kScrollGain = 2;

bool rows_equal(const Screen& a, int row_a, const Screen& b, int row_b) {
  auto start_a = a.cells.begin() + static_cast<long>(row_a) * a.columns;
  auto start_b = b.cells.begin() + static_cast<long>(row_b) * b.columns;
  return std::equal(start_a, start_a + a.columns, start_b);
}

struct ScrollCandidate {
  TerminalScroll scroll;
  int gain = 0;
};

// Has a band of rows moved up (shift > 0) or down by `shift` rows? The best
// run of rows of `next` that equal rows of `last` `shift` rows away, counted
// by the rows it saves.
ScrollCandidate best_run(const Screen& last, const Screen& next, int shift) {
  ScrollCandidate best;
  int run_start = -1;
  int gain = 0;
  for (int row = 0; row <= next.rows; ++row) {
    int source = row + shift;
    bool moved =
        row < next.rows && source >= 0 && source < last.rows && rows_equal(next, row, last, source);
    if (moved) {
      if (run_start < 0) run_start = row;
      if (!rows_equal(next, row, last, row)) ++gain;
      continue;
    }
    if (run_start >= 0 && gain > best.gain) {
      int run_end = row - 1;
      best.gain = gain;
      best.scroll = shift > 0 ? TerminalScroll{run_start, run_end + shift, shift}
                              : TerminalScroll{run_start + shift, run_end, shift};
    }
    run_start = -1;
    gain = 0;
  }
  return best;
}

std::optional<TerminalScroll> detect_scroll(const Screen& last, const Screen& next) {
  ScrollCandidate best;
  for (int amount = 1; amount < next.rows; ++amount) {
    for (int shift : {amount, -amount}) {
      ScrollCandidate candidate = best_run(last, next, shift);
      if (candidate.gain > best.gain) best = candidate;
    }
  }
  if (best.gain < kScrollGain) return std::nullopt;
  return best.scroll;
}

void add_row_spans(const Screen& shown, const Screen& next, int row, std::vector<RowSpan>& spans) {
  std::optional<RowSpan> open;
  for (int column = 0; column < next.columns; ++column) {
    if (shown.at(row, column) == next.at(row, column)) continue;
    if (open && column - open->last <= kSpanGap) {
      open->last = column;
    } else {
      if (open) spans.push_back(*open);
      open = RowSpan{row, column, column};
    }
  }
  if (open) spans.push_back(*open);
}

// Spans grow to whole double-width characters of the next frame.
void align_to_characters(const Screen& next, RowSpan& span) {
  if (span.first > 0 && next.at(span.row, span.first).character == kContinuation) --span.first;
  if (span.last + 1 < next.columns && next.at(span.row, span.last + 1).character == kContinuation) {
    ++span.last;
  }
}

}  // namespace

Screen scrolled(const Screen& frame, const TerminalScroll& scroll) {
  Screen result = frame;
  for (int row = scroll.top; row <= scroll.bottom; ++row) {
    int source = row + scroll.lines;
    for (int column = 0; column < frame.columns; ++column) {
      result.at(row, column) =
          source >= scroll.top && source <= scroll.bottom ? frame.at(source, column) : ScreenCell{};
    }
  }
  return result;
}

FrameUpdate diff(const Screen& last, const Screen& next) {
  bool same_size = last.rows == next.rows && last.columns == next.columns;
  Screen blank_or_scrolled;
  if (!same_size) blank_or_scrolled = Screen(next.rows, next.columns);
  const Screen* shown = same_size ? &last : &blank_or_scrolled;
  FrameUpdate update;
  update.scroll = detect_scroll(*shown, next);
  if (update.scroll) {
    blank_or_scrolled = scrolled(*shown, *update.scroll);
    shown = &blank_or_scrolled;
  }
  for (int row = 0; row < next.rows; ++row) add_row_spans(*shown, next, row, update.spans);
  for (RowSpan& span : update.spans) align_to_characters(next, span);
  return update;
}

}  // namespace vokri
