#include "machine/host/terminal/diff.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>

namespace vokri {

namespace {

// Unchanged cells shorter than this between two changes are rewritten
// rather than skipped: moving the cursor costs about as much.
constexpr int kSpanGap = 4;
// A scroll pays off once it saves rewriting this many rows.
constexpr int kScrollGain = 2;

// Four lanes: short chains of multiplications.
uint64_t hash_of(const ScreenCell* cells, size_t columns) {
  std::array<uint64_t, 4> lanes{};
  for (size_t column = 0; column < columns; ++column) {
    const uint64_t value = cells[column].character ^ uint64_t { cells[column].attribute } << 24;
    lanes[column & 3] = (lanes[column & 3] + value) * 0xFF51AFD7ED558CCDull;
  }
  const uint64_t h = lanes[0] ^ lanes[1] << 1 ^ lanes[2] << 2 ^ lanes[3] << 3;
  return h ^ (h >> 29);
}

// Each distinct row of the frames compared gets a number, so that rows are
// compared whole once each, not at every shift a scroll is looked for at.
// The numbers are found by the rows' hashes, in a table of at least twice
// as many places as the rows it may hold.
class RowNumbers {
 public:
  explicit RowNumbers(size_t most_rows) : places_(std::bit_ceil(2 * most_rows + 1), -1) {}

  // The numbers of the rows of `screen`, whose hash_of() are `hashes`,
  // among those of the screens before.
  std::vector<int> of(const Screen& screen, const std::vector<uint64_t>& hashes) {
    std::vector<int> numbers;
    numbers.reserve(static_cast<size_t>(screen.rows));
    const auto columns = static_cast<size_t>(screen.columns);
    for (int row = 0; row < screen.rows; ++row)
      numbers.push_back(number(screen.cells.data() + static_cast<size_t>(row) * columns, columns,
                               hashes[static_cast<size_t>(row)]));
    return numbers;
  }

  int number(const ScreenCell* cells, size_t columns) {
    return number(cells, columns, hash_of(cells, columns));
  }

  int number(const ScreenCell* cells, size_t columns, uint64_t hash) {
    const size_t mask = places_.size() - 1;
    for (size_t at = static_cast<size_t>(hash) & mask;; at = (at + 1) & mask) {
      const int known = places_[at];
      if (known < 0) {
        places_[at] = static_cast<int>(known_.size());
        known_.push_back({hash, cells});
        return places_[at];
      }
      const Known& row = known_[static_cast<size_t>(known)];
      if (row.hash == hash && same_cells(cells, row.cells, columns)) return known;
    }
  }

 private:
  struct Known {
    uint64_t hash;
    const ScreenCell* cells;
  };

  std::vector<int> places_;
  std::vector<Known> known_;
};

struct ScrollCandidate {
  TerminalScroll scroll;
  int gain = 0;
};

// Has a band of rows moved up (shift > 0) or down by `shift` rows? The best
// run of rows of `next` that equal rows of `last` `shift` rows away, counted
// by the rows it saves.
ScrollCandidate best_run(const std::vector<int>& last, const std::vector<int>& next, int shift) {
  ScrollCandidate best;
  int run_start = -1;
  int gain = 0;
  const auto rows = static_cast<int>(next.size());
  for (int row = 0; row <= rows; ++row) {
    int source = row + shift;
    bool moved = row < rows && source >= 0 && source < static_cast<int>(last.size()) &&
                 next[static_cast<size_t>(row)] == last[static_cast<size_t>(source)];
    if (moved) {
      if (run_start < 0) run_start = row;
      if (row >= static_cast<int>(last.size()) ||
          next[static_cast<size_t>(row)] != last[static_cast<size_t>(row)])
        ++gain;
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

// Only a shift that brings some row of `last` onto an equal row of `next`
// can gain: the others are not tried.
std::optional<TerminalScroll> detect_scroll(const std::vector<int>& last,
                                            const std::vector<int>& next) {
  const auto rows = static_cast<int>(next.size());
  const auto last_rows = static_cast<int>(last.size());
  std::vector<uint8_t> matches(static_cast<size_t>(rows + last_rows), 0);  // by shift + rows
  for (int row = 0; row < rows; ++row)
    for (int source = 0; source < last_rows; ++source)
      matches[static_cast<size_t>(source - row + rows)] |=
          next[static_cast<size_t>(row)] == last[static_cast<size_t>(source)];
  // The most a shift of `amount` either way can gain: the rows it keeps on
  // both frames. It only falls as the amount grows, so once the best found
  // reaches it no larger shift can do better.
  auto most_gain = [&](int amount) {
    const int down = std::min(rows, last_rows + amount) - amount;
    const int up = std::min(rows, last_rows - amount);
    return std::max(down, up);
  };
  ScrollCandidate best;
  for (int amount = 1; amount < rows && best.gain < most_gain(amount); ++amount) {
    for (int shift : {amount, -amount}) {
      if (shift + rows >= rows + last_rows || !matches[static_cast<size_t>(shift + rows)]) continue;
      ScrollCandidate candidate = best_run(last, next, shift);
      if (candidate.gain > best.gain) best = candidate;
    }
  }
  if (best.gain < kScrollGain) return std::nullopt;
  return best.scroll;
}

void add_row_spans(const ScreenCell* was, const ScreenCell* now, int row, int columns,
                   std::vector<RowSpan>& spans) {
  std::optional<RowSpan> open;
  for (int column = 0; column < columns; ++column) {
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

uint64_t row_hash(const Screen& screen, int row) {
  const auto columns = static_cast<size_t>(screen.columns);
  return hash_of(screen.cells.data() + static_cast<size_t>(row) * columns, columns);
}

std::vector<uint64_t> row_hashes(const Screen& screen) {
  std::vector<uint64_t> hashes;
  hashes.reserve(static_cast<size_t>(screen.rows));
  for (int row = 0; row < screen.rows; ++row) hashes.push_back(row_hash(screen, row));
  return hashes;
}

FrameUpdate diff(const Screen& last, const Screen& next) {
  return diff(last, row_hashes(last), next, row_hashes(next));
}

FrameUpdate diff(const Screen& last, const std::vector<uint64_t>& last_hashes, const Screen& next,
                 const std::vector<uint64_t>& next_hashes) {
  const bool same_size = last.rows == next.rows && last.columns == next.columns;
  const Screen blank = same_size ? Screen() : Screen(next.rows, next.columns);
  const Screen& before = same_size ? last : blank;
  const auto columns = static_cast<size_t>(next.columns);
  // Both frames' rows, and the blank one.
  RowNumbers numbers(static_cast<size_t>(next.rows) + static_cast<size_t>(before.rows) + 1);
  const std::vector<int> next_rows = numbers.of(next, next_hashes);
  const std::vector<int> before_rows =
      numbers.of(before, same_size ? last_hashes : row_hashes(before));
  FrameUpdate update;
  update.scroll = detect_scroll(before_rows, next_rows);
  // What the terminal shows at each row once it has scrolled: a row of
  // `before`, or a blank one freed at the band's edge.
  const std::vector<ScreenCell> blank_row(columns);
  std::vector<const ScreenCell*> shown(static_cast<size_t>(next.rows));
  std::vector<int> shown_rows = before_rows;
  for (int row = 0; row < next.rows; ++row)
    shown[static_cast<size_t>(row)] = before.cells.data() + static_cast<size_t>(row) * columns;
  if (const auto& scroll = update.scroll) {
    const int blank_number = numbers.number(blank_row.data(), columns);
    for (int row = scroll->top; row <= scroll->bottom; ++row) {
      const int source = row + scroll->lines;
      const bool kept = source >= scroll->top && source <= scroll->bottom;
      shown[static_cast<size_t>(row)] =
          kept ? before.cells.data() + static_cast<size_t>(source) * columns : blank_row.data();
      shown_rows[static_cast<size_t>(row)] =
          kept ? before_rows[static_cast<size_t>(source)] : blank_number;
    }
  }
  for (int row = 0; row < next.rows; ++row)
    if (shown_rows[static_cast<size_t>(row)] != next_rows[static_cast<size_t>(row)])
      add_row_spans(shown[static_cast<size_t>(row)],
                    next.cells.data() + static_cast<size_t>(row) * columns, row, next.columns,
                    update.spans);
  for (RowSpan& span : update.spans) align_to_characters(next, span);
  return update;
}

}  // namespace vokri
