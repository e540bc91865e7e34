#include "machine/host/terminal/diff.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace vokri {

namespace {

// Unchanged cells shorter than this between two changes are rewritten
// rather than skipped: moving the cursor costs about as much.
constexpr int kSpanGap = 4;
// A scroll pays off once it saves rewriting this many rows.
constexpr int kScrollGain = 2;

// A cell's bytes as one number: cells compare in one step.
uint64_t bits_of(const ScreenCell& cell) {
  static_assert(sizeof(ScreenCell) == sizeof(uint64_t));
  uint64_t bits = 0;
  std::memcpy(&bits, &cell, sizeof bits);
  return bits;
}

bool same_cell(const ScreenCell& a, const ScreenCell& b) { return bits_of(a) == bits_of(b); }

// Four lanes: short chains of multiplications. Rows of equal hashes are
// still compared whole.
uint64_t hash_of(const ScreenCell* cells, size_t columns) {
  constexpr uint64_t kMix = 0xFF51AFD7ED558CCDull;
  std::array<uint64_t, 4> lanes{};
  size_t column = 0;
  for (; column + 4 <= columns; column += 4)
    for (size_t lane = 0; lane < 4; ++lane)
      lanes[lane] = (lanes[lane] + bits_of(cells[column + lane])) * kMix;
  for (; column < columns; ++column)
    lanes[column & 3] = (lanes[column & 3] + bits_of(cells[column])) * kMix;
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
                                            const std::vector<int>& next, int least_gain) {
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
  if (best.gain < least_gain) return std::nullopt;
  return best.scroll;
}

// Runs of changed cells, joined where they are close.
void add_row_spans(const ScreenCell* was, const ScreenCell* now, int row, int columns,
                   std::vector<RowSpan>& spans) {
  std::optional<RowSpan> open;
  for (int column = 0;;) {
    while (column < columns && same_cell(was[column], now[column])) ++column;
    if (column == columns) break;
    const int first = column;
    while (column < columns && !same_cell(was[column], now[column])) ++column;
    if (open && first - open->last <= kSpanGap) {
      open->last = column - 1;
    } else {
      if (open) spans.push_back(*open);
      open = RowSpan{row, first, column - 1};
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

namespace {

// The two frames' rows by number, as the updates between them are found.
class FramePair {
 public:
  FramePair(const Screen& last, const std::vector<uint64_t>& last_hashes, const Screen& next,
            const std::vector<uint64_t>& next_hashes)
      : same_size_(last.rows == next.rows && last.columns == next.columns),
        blank_(same_size_ ? Screen() : Screen(next.rows, next.columns)),
        before_(same_size_ ? last : blank_),
        next_(next),
        columns_(static_cast<size_t>(next.columns)),
        // Both frames' rows, and the blank one.
        numbers_(static_cast<size_t>(next.rows) + static_cast<size_t>(before_.rows) + 1),
        next_rows_(numbers_.of(next, next_hashes)),
        before_rows_(numbers_.of(before_, same_size_ ? last_hashes : row_hashes(before_))),
        blank_row_(columns_),
        blank_number_(numbers_.number(blank_row_.data(), columns_)) {}

  const std::vector<int>& next_rows() const { return next_rows_; }
  const std::vector<int>& before_rows() const { return before_rows_; }

  // The spans that still differ once the terminal has scrolled (or not).
  FrameUpdate update(const std::optional<TerminalScroll>& scroll) const {
    FrameUpdate update;
    update.scroll = scroll;
    for (int row = 0; row < next_.rows; ++row) {
      const auto [shown, number] = shown_row(scroll, row);
      if (number != next_rows_[static_cast<size_t>(row)])
        add_row_spans(shown, next_.cells.data() + static_cast<size_t>(row) * columns_, row,
                      next_.columns, update.spans);
    }
    for (RowSpan& span : update.spans) align_to_characters(next_, span);
    return update;
  }

 private:
  // What the terminal shows at a row once it has scrolled: a row of
  // `before`, or a blank one freed at the band's edge; and its number.
  std::pair<const ScreenCell*, int> shown_row(const std::optional<TerminalScroll>& scroll,
                                              int row) const {
    int source = row;
    if (scroll && row >= scroll->top && row <= scroll->bottom) {
      source = row + scroll->lines;
      if (source < scroll->top || source > scroll->bottom)
        return {blank_row_.data(), blank_number_};
    }
    return {before_.cells.data() + static_cast<size_t>(source) * columns_,
            before_rows_[static_cast<size_t>(source)]};
  }

  bool same_size_;
  Screen blank_;
  const Screen& before_;
  const Screen& next_;
  size_t columns_;
  RowNumbers numbers_;
  std::vector<int> next_rows_, before_rows_;
  std::vector<ScreenCell> blank_row_;
  int blank_number_;
};

// A rough count of the cells a scroll makes the writer send, against
// writing the rows over what they show: enough to pick the one scroll
// worth writing out beside diff()'s.
class ScrollCosts {
 public:
  ScrollCosts(const Screen& last, const std::vector<int>& last_rows, const Screen& next,
              const std::vector<int>& next_rows)
      : last_(last),
        last_rows_(last_rows),
        next_rows_(next_rows),
        last_ends_(static_cast<size_t>(last.rows), -1) {
    for (int row = 0; row < next.rows; ++row) {
      const int tail = text_end(next, row);
      next_ends_.push_back(tail);
      over_.push_back(overwrite_cost(last, next, row, tail));
      over_before_.push_back(over_before_.back() + over_.back());
    }
  }

  // The most a scroll of the band can save: every row of it kept.
  int most_saving(const TerminalScroll& scroll) const {
    return over_before_[static_cast<size_t>(scroll.bottom) + 1] -
           over_before_[static_cast<size_t>(scroll.top)] - kScrollCost;
  }
  // The cells saved (> 0) by scrolling, rows outside the band as they are.
  int saving(const TerminalScroll& scroll) const {
    int saved = -kScrollCost;
    for (int row = scroll.top; row <= scroll.bottom; ++row) {
      const auto at = static_cast<size_t>(row);
      const int source = row + scroll.lines;
      int cost = next_ends_[at];  // over a blank row
      if (source >= scroll.top && source <= scroll.bottom) {
        const auto from = static_cast<size_t>(source);
        cost = last_rows_[from] == next_rows_[at]
                   ? 0
                   : next_ends_[at] + erase_cost(last_end(from), next_ends_[at]);
      }
      saved += over_[at] - cost;
    }
    return saved;
  }

 private:
  // A scroll's control strings and cursor moves.
  static constexpr int kScrollCost = 10;
  static constexpr int kEraseCost = 3;

  static int erase_cost(int shown_end, int next_end) {
    return shown_end > next_end ? kEraseCost : 0;
  }
  // Where the row's text ends: blank in normal colours after it.
  static int text_end(const Screen& frame, int row) {
    if (row >= frame.rows) return 0;
    // A blank of any foreground on the normal background.
    const uint64_t blank = bits_of(ScreenCell{U' ', 0});
    const uint64_t mask = ~bits_of(ScreenCell{0, 0x8F});
    const ScreenCell* cells = frame.cells.data() + static_cast<size_t>(row) * frame.columns;
    int column = frame.columns;
    while (column > 0 && (bits_of(cells[column - 1]) & mask) == blank) --column;
    return column;
  }
  // The cells from the first that differs to the last, or to the text's end
  // and an erase.
  int overwrite_cost(const Screen& last, const Screen& next, int row, int next_end) const {
    if (row >= last.rows) return next_end;
    const ScreenCell* was = last.cells.data() + static_cast<size_t>(row) * last.columns;
    const ScreenCell* now = next.cells.data() + static_cast<size_t>(row) * next.columns;
    int first = 0, end = next.columns;
    while (first < end && same_cell(was[first], now[first])) ++first;
    while (end > first && same_cell(was[end - 1], now[end - 1])) --end;
    if (first == end) return 0;
    if (end <= next_end) return end - first;
    return std::max(next_end - first, 0) + kEraseCost;
  }

  // Asked for only by the few scrolls weighed in full.
  int last_end(size_t row) const {
    if (last_ends_[row] < 0) last_ends_[row] = text_end(last_, static_cast<int>(row));
    return last_ends_[row];
  }

  const Screen& last_;
  const std::vector<int>& last_rows_;
  const std::vector<int>& next_rows_;
  std::vector<int> next_ends_, over_;
  mutable std::vector<int> last_ends_;  // -1: not yet found
  std::vector<int> over_before_{0};     // the sum of over_ of the rows above
};

// The scrolls worth weighing: each run of rows that some shift brings onto
// equal rows, with the band it moves through; and each run of changed rows
// scrolled out by its height, blank.
std::vector<TerminalScroll> scrolls_to_weigh(const std::vector<int>& last,
                                             const std::vector<int>& next) {
  std::vector<TerminalScroll> scrolls;
  const auto rows = static_cast<int>(next.size());
  if (static_cast<int>(last.size()) != rows) return scrolls;
  // Only a shift that brings some row onto an equal one has a run.
  std::vector<uint8_t> matches(static_cast<size_t>(2 * rows), 0);  // by shift + rows
  for (int row = 0; row < rows; ++row)
    for (int source = 0; source < rows; ++source)
      matches[static_cast<size_t>(source - row + rows)] |=
          next[static_cast<size_t>(row)] == last[static_cast<size_t>(source)];
  for (int shift = 1 - rows; shift < rows; ++shift) {
    if (shift == 0 || !matches[static_cast<size_t>(shift + rows)]) continue;
    for (int row = std::max(0, -shift); row < rows && row + shift < rows; ++row) {
      int end = row;
      while (end < rows && end + shift >= 0 && end + shift < rows &&
             next[static_cast<size_t>(end)] == last[static_cast<size_t>(end + shift)])
        ++end;
      if (end == row) continue;
      scrolls.push_back(shift > 0 ? TerminalScroll{row, end - 1 + shift, shift}
                                  : TerminalScroll{row + shift, end - 1, shift});
      row = end - 1;
    }
  }
  for (int row = 0; row < rows; ++row) {
    int end = row;
    while (end < rows && next[static_cast<size_t>(end)] != last[static_cast<size_t>(end)]) ++end;
    if (end - row >= 2) scrolls.push_back({row, end - 1, end - row});
    row = end;
  }
  return scrolls;
}

}  // namespace

FrameUpdate diff(const Screen& last, const std::vector<uint64_t>& last_hashes, const Screen& next,
                 const std::vector<uint64_t>& next_hashes) {
  const FramePair pair(last, last_hashes, next, next_hashes);
  return pair.update(detect_scroll(pair.before_rows(), pair.next_rows(), kScrollGain));
}

std::vector<FrameUpdate> diff_choices(const Screen& last, const std::vector<uint64_t>& last_hashes,
                                      const Screen& next,
                                      const std::vector<uint64_t>& next_hashes) {
  const FramePair pair(last, last_hashes, next, next_hashes);
  const auto& before = pair.before_rows();
  const auto& after = pair.next_rows();
  const std::optional<TerminalScroll> plain = detect_scroll(before, after, kScrollGain);
  std::vector<FrameUpdate> choices{pair.update(plain)};
  if (choices.front().empty() || last.rows != next.rows || last.columns != next.columns)
    return choices;
  const ScrollCosts costs(last, before, next, after);
  std::optional<TerminalScroll> best;
  int best_saving = 0;
  for (const TerminalScroll& scroll : scrolls_to_weigh(before, after)) {
    if (costs.most_saving(scroll) <= best_saving) continue;
    const int saving = costs.saving(scroll);
    if (saving > best_saving) best = scroll, best_saving = saving;
  }
  if (best && best != plain) choices.push_back(pair.update(best));
  return choices;
}

}  // namespace vokri
