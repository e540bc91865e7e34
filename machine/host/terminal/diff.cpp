#include "machine/host/terminal/diff.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace vokri {

namespace {

// Unchanged cells shorter than this between two changes are rewritten
// rather than skipped: moving the cursor costs about as much.
constexpr int kSpanGap = 4;
// A scroll pays off once it saves rewriting this many rows.
constexpr int kScrollGain = 2;

// Rows are told apart by a hash of each first: a scroll is looked for at
// every shift, and most rows of two frames differ.
class RowHashes {
 public:
  explicit RowHashes(const Screen& screen) : screen_(screen) {
    hashes_.reserve(static_cast<size_t>(screen.rows));
    for (int row = 0; row < screen.rows; ++row) hashes_.push_back(hash_of(row));
  }
  const Screen& screen() const { return screen_; }
  uint64_t hash(int row) const { return hashes_[static_cast<size_t>(row)]; }
  const ScreenCell* cells(int row) const {
    return screen_.cells.data() + static_cast<size_t>(row) * static_cast<size_t>(screen_.columns);
  }

 private:
  // Four sums at a time, each cell weighted by its place: short chains of
  // multiplications, and a collision costs only a comparison.
  uint64_t hash_of(int row) const {
    const ScreenCell* cell = cells(row);
    std::array<uint64_t, 4> lanes{};
    for (int column = 0; column < screen_.columns; ++column) {
      const uint64_t value = cell[column].character ^ uint64_t { cell[column].attribute } << 24;
      const auto lane = static_cast<size_t>(column & 3);
      lanes[lane] = (lanes[lane] + value) * 0xFF51AFD7ED558CCDull;
    }
    uint64_t h = lanes[0] ^ lanes[1] << 1 ^ lanes[2] << 2 ^ lanes[3] << 3;
    return h ^ (h >> 29);
  }

  const Screen& screen_;
  std::vector<uint64_t> hashes_;
};

bool rows_equal(const RowHashes& a, int row_a, const RowHashes& b, int row_b) {
  if (a.hash(row_a) != b.hash(row_b)) return false;
  const ScreenCell* start_a = a.cells(row_a);
  return std::equal(start_a, start_a + a.screen().columns, b.cells(row_b));
}

struct ScrollCandidate {
  TerminalScroll scroll;
  int gain = 0;
};

// Has a band of rows moved up (shift > 0) or down by `shift` rows? The best
// run of rows of `next` that equal rows of `last` `shift` rows away, counted
// by the rows it saves.
ScrollCandidate best_run(const RowHashes& last, const RowHashes& next, int shift) {
  ScrollCandidate best;
  int run_start = -1;
  int gain = 0;
  const int rows = next.screen().rows;
  for (int row = 0; row <= rows; ++row) {
    int source = row + shift;
    bool moved = row < rows && source >= 0 && source < last.screen().rows &&
                 rows_equal(next, row, last, source);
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

std::optional<TerminalScroll> detect_scroll(const RowHashes& last, const RowHashes& next) {
  ScrollCandidate best;
  for (int amount = 1; amount < next.screen().rows; ++amount) {
    for (int shift : {amount, -amount}) {
      ScrollCandidate candidate = best_run(last, next, shift);
      if (candidate.gain > best.gain) best = candidate;
    }
  }
  if (best.gain < kScrollGain) return std::nullopt;
  return best.scroll;
}

void add_row_spans(const Screen& shown, const Screen& next, int row, std::vector<RowSpan>& spans) {
  const size_t start = static_cast<size_t>(row) * static_cast<size_t>(next.columns);
  const ScreenCell* was = shown.cells.data() + start;
  const ScreenCell* now = next.cells.data() + start;
  std::optional<RowSpan> open;
  for (int column = 0; column < next.columns; ++column) {
    if (was[column] == now[column]) continue;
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
  const auto columns = static_cast<size_t>(frame.columns);
  for (int row = scroll.top; row <= scroll.bottom; ++row) {
    int source = row + scroll.lines;
    ScreenCell* to = result.cells.data() + static_cast<size_t>(row) * columns;
    if (source >= scroll.top && source <= scroll.bottom) {
      std::copy_n(frame.cells.data() + static_cast<size_t>(source) * columns, columns, to);
    } else {
      std::fill_n(to, columns, ScreenCell{});
    }
  }
  return result;
}

FrameUpdate diff(const Screen& last, const Screen& next) {
  bool same_size = last.rows == next.rows && last.columns == next.columns;
  Screen blank_or_scrolled;
  if (!same_size) blank_or_scrolled = Screen(next.rows, next.columns);
  const Screen* shown = same_size ? &last : &blank_or_scrolled;
  const RowHashes next_rows(next);
  std::optional<RowHashes> shown_rows(*shown);
  FrameUpdate update;
  update.scroll = detect_scroll(*shown_rows, next_rows);
  if (update.scroll) {
    blank_or_scrolled = scrolled(*shown, *update.scroll);
    shown = &blank_or_scrolled;
    shown_rows.emplace(*shown);
  }
  for (int row = 0; row < next.rows; ++row)
    if (!rows_equal(*shown_rows, row, next_rows, row))
      add_row_spans(*shown, next, row, update.spans);
  for (RowSpan& span : update.spans) align_to_characters(next, span);
  return update;
}

}  // namespace vokri
