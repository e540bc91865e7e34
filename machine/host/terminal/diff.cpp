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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
  explicit RowNumbers(size_t most_rows) : places_(std::bit_ceil(2 * most_rows + 1), -1) {
    known_.reserve(most_rows);
  }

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

// Rows of `next` against the rows of `last` some shift away (by shift +
// next's rows): how many are equal, and how many of those differ from the
// row of `last` at their own place, the most a scroll by the shift gains.
// Each row of `next` meets only the rows of `last` of its number.
struct ShiftMatches {
  std::vector<int> equal, gain;
  // The rows of `next` equal at each shift, a bit each, while there are
  // at most 64 rows; empty otherwise.
  std::vector<uint64_t> rows;
};

ShiftMatches shift_matches(const std::vector<int>& last, const std::vector<int>& next) {
  const auto rows = static_cast<int>(next.size());
  const auto last_rows = static_cast<int>(last.size());
  ShiftMatches matches{std::vector<int>(static_cast<size_t>(rows + last_rows), 0),
                       std::vector<int>(static_cast<size_t>(rows + last_rows), 0),
                       {}};
  auto add = [&](int row, int source) {
    const auto at = static_cast<size_t>(source - row + rows);
    ++matches.equal[at];
    if (!matches.rows.empty()) matches.rows[at] |= uint64_t{1} << row;
    matches.gain[at] +=
        row >= last_rows || next[static_cast<size_t>(row)] != last[static_cast<size_t>(row)];
  };
  int numbers = 0;
  for (int number : last) numbers = std::max(numbers, number + 1);
  if (last_rows > 64 || numbers > 4 * (rows + last_rows) + 4) {
    for (int row = 0; row < rows; ++row)
      for (int source = 0; source < last_rows; ++source)
        if (next[static_cast<size_t>(row)] == last[static_cast<size_t>(source)]) add(row, source);
    return matches;
  }
  if (rows <= 64) matches.rows.assign(static_cast<size_t>(rows + last_rows), 0);
  std::vector<uint64_t> rows_of(static_cast<size_t>(numbers), 0);  // of `last`, by number
  for (int source = 0; source < last_rows; ++source)
    rows_of[static_cast<size_t>(last[static_cast<size_t>(source)])] |= uint64_t{1} << source;
  for (int row = 0; row < rows; ++row) {
    const int number = next[static_cast<size_t>(row)];
    if (number < 0 || number >= numbers) continue;
    for (uint64_t sources = rows_of[static_cast<size_t>(number)]; sources != 0;
         sources &= sources - 1)
      add(row, std::countr_zero(sources));
  }
  return matches;
}

// Only a shift that brings some row of `last` onto an equal row of `next`
// can gain, and only as many rows as it brings that differ from their own:
// the others are not tried.
std::optional<TerminalScroll> detect_scroll(const std::vector<int>& last,
                                            const std::vector<int>& next,
                                            const ShiftMatches& matches, int least_gain) {
  const auto rows = static_cast<int>(next.size());
  const auto last_rows = static_cast<int>(last.size());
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
      if (shift + rows >= rows + last_rows ||
          matches.gain[static_cast<size_t>(shift + rows)] <= best.gain)
        continue;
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

// Where a row's text ends: blank in normal colours after it.
int text_end(const Screen& frame, int row) {
  if (row >= frame.rows) return 0;
  // A blank of any foreground on the normal background.
  const uint64_t blank = bits_of(ScreenCell{U' ', 0});
  const uint64_t mask = ~bits_of(ScreenCell{0, 0x8F});
  const ScreenCell* cells = frame.cells.data() + static_cast<size_t>(row) * frame.columns;
  int column = frame.columns;
  while (column > 0 && (bits_of(cells[column - 1]) & mask) == blank) --column;
  return column;
}

constexpr int kEraseCost = 3;

// The cells from the first that differs to the last, or to the text's end
// and an erase: `first` and `end` bound the cells that differ.
int overwrite_cost(int first, int end, int next_end) {
  if (first == end) return 0;
  if (end <= next_end) return end - first;
  return std::max(next_end - first, 0) + kEraseCost;
}

// Cells of a row as bits, 64 a word: bit i of word w is cell 64w + i.
constexpr size_t kWordCells = 64;

// Calls `run(start, length)` for each run of set bits in `bits`, lowest first.
template <typename Run>
void for_each_bit_run(uint64_t bits, Run run) {
  while (bits != 0) {
    const int start = std::countr_zero(bits);
    const uint64_t from_start = bits >> start;
    const int length = ~from_start == 0 ? 64 - start : std::countr_zero(~from_start);
    run(start, length);
    bits = start + length >= 64 ? 0 : bits & (~uint64_t{0} << (start + length));
  }
}

// Spans over the marked cells, joined where they are close.
void add_marked_spans(const uint64_t* marks, size_t words, int row, std::vector<RowSpan>& spans) {
  std::optional<RowSpan> open;
  for (size_t word = 0; word < words; ++word) {
    for_each_bit_run(marks[word], [&](int start, int length) {
      const int first = static_cast<int>(word * kWordCells) + start;
      const int last = first + length - 1;
      if (open && first - open->last <= kSpanGap) {
        open->last = last;
      } else {
        if (open) spans.push_back(*open);
        open = RowSpan{row, first, last};
      }
    });
  }
  if (open) spans.push_back(*open);
}

// The two frames' rows by number, as the updates between them are found.
// Each row of `next` that differs from the row before it is marked once,
// cell by cell, for all the questions asked of it: which cells differ from
// that row, which from a blank row, where its text ends. Without
// `one_pass` every question is answered cell by cell on its own (for
// tests of the quicker way).
class FramePair {
 public:
  FramePair(const Screen& last, const std::vector<uint64_t>& last_hashes, const Screen& next,
            const std::vector<uint64_t>& next_hashes, bool one_pass = true)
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
        blank_number_(numbers_.number(blank_row_.data(), columns_)),
        one_pass_(one_pass),
        words_((columns_ + kWordCells - 1) / kWordCells),
        marked_(static_cast<size_t>(next.rows), 0),
        marks_(static_cast<size_t>(next.rows) * words_ * kMarkKinds) {}

  const std::vector<int>& next_rows() const { return next_rows_; }
  const std::vector<int>& before_rows() const { return before_rows_; }

  // The spans that still differ once the terminal has scrolled (or not).
  FrameUpdate update(const std::optional<TerminalScroll>& scroll) const {
    FrameUpdate update;
    update.scroll = scroll;
    for (int row = 0; row < next_.rows; ++row) {
      const auto [source, number] = shown_row(scroll, row);
      if (number == next_rows_[static_cast<size_t>(row)]) continue;
      const ScreenCell* now = next_.cells.data() + static_cast<size_t>(row) * columns_;
      if (one_pass_ && (source == row || source < 0)) {
        add_marked_spans(marks(row, source == row ? kChanged : kUnblank), words_, row,
                         update.spans);
      } else {
        const ScreenCell* shown =
            source < 0 ? blank_row_.data()
                       : before_.cells.data() + static_cast<size_t>(source) * columns_;
        add_row_spans(shown, now, row, next_.columns, update.spans);
      }
    }
    for (RowSpan& span : update.spans) align_to_characters(next_, span);
    return update;
  }

  // Where the row of `next` ends its text (text_end()).
  int next_text_end(int row) const {
    if (!one_pass_) return text_end(next_, row);
    const uint64_t* text = marks(row, kText);
    for (size_t word = words_; word-- > 0;)
      if (text[word] != 0)
        return static_cast<int>(word * kWordCells) + 64 - std::countl_zero(text[word]);
    return 0;
  }

  // The text ends of the rows marked, -1 for the others.
  void text_ends_found(std::vector<int>& ends) const {
    ends.assign(static_cast<size_t>(next_.rows), -1);
    if (!one_pass_) return;
    for (int row = 0; row < next_.rows; ++row)
      if (marked_[static_cast<size_t>(row)]) ends[static_cast<size_t>(row)] = next_text_end(row);
  }

  // What writing the row over the same row before costs, as ScrollCosts
  // counts it.
  int overwrite_cost(int row, int next_end) const {
    if (!one_pass_) {
      const ScreenCell* was = before_.cells.data() + static_cast<size_t>(row) * columns_;
      const ScreenCell* now = next_.cells.data() + static_cast<size_t>(row) * columns_;
      int first = 0, end = next_.columns;
      while (first < end && same_cell(was[first], now[first])) ++first;
      while (end > first && same_cell(was[end - 1], now[end - 1])) --end;
      return vokri::overwrite_cost(first, end, next_end);
    }
    if (next_rows_[static_cast<size_t>(row)] == before_rows_[static_cast<size_t>(row)]) return 0;
    const uint64_t* changed = marks(row, kChanged);
    int first = -1, end = 0;
    for (size_t word = 0; word < words_; ++word) {
      if (changed[word] == 0) continue;
      const int from = static_cast<int>(word * kWordCells);
      if (first < 0) first = from + std::countr_zero(changed[word]);
      end = from + 64 - std::countl_zero(changed[word]);
    }
    return first < 0 ? 0 : vokri::overwrite_cost(first, end, next_end);
  }

 private:
  // What the terminal shows at a row once it has scrolled: a row of
  // `before` (its index), or a blank one freed at the band's edge (-1); and
  // its number.
  std::pair<int, int> shown_row(const std::optional<TerminalScroll>& scroll, int row) const {
    int source = row;
    if (scroll && row >= scroll->top && row <= scroll->bottom) {
      source = row + scroll->lines;
      if (source < scroll->top || source > scroll->bottom) return {-1, blank_number_};
    }
    return {source, before_rows_[static_cast<size_t>(source)]};
  }

  enum MarkKind : size_t { kChanged, kUnblank, kText, kMarkKinds };

  const uint64_t* marks(int row, MarkKind kind) const {
    const auto at = static_cast<size_t>(row);
    if (!marked_[at]) mark(row);
    return marks_.data() + (at * kMarkKinds + kind) * words_;
  }

  // A cell is changed when it differs from the cell before, unblank when it
  // differs from a blank, text when it is no blank of any foreground on the
  // normal background.
  void mark(int row) const {
    const auto at = static_cast<size_t>(row);
    const ScreenCell* now = next_.cells.data() + at * columns_;
    const ScreenCell* was = before_.cells.data() + at * columns_;
    uint64_t* changed = marks_.data() + (at * kMarkKinds + kChanged) * words_;
    uint64_t* unblank = marks_.data() + (at * kMarkKinds + kUnblank) * words_;
    uint64_t* text = marks_.data() + (at * kMarkKinds + kText) * words_;
    for (size_t word = 0; word < words_; ++word) {
      const size_t from = word * kWordCells;
      const Marks marks = mark_cells(now + from, was + from, std::min(kWordCells, columns_ - from));
      changed[word] = marks.changed;
      unblank[word] = marks.unblank;
      text[word] = marks.text;
    }
    marked_[at] = 1;
  }

  struct Marks {
    uint64_t changed = 0, unblank = 0, text = 0;
  };

  // Up to 64 cells, eight a step where the machine compares bytes sixteen
  // at a time.
  static Marks mark_cells(const ScreenCell* now, const ScreenCell* was, size_t count) {
    Marks marks;
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i blank = _mm_set1_epi64x(static_cast<long long>(bits_of(ScreenCell{})));
    const __m128i any_foreground =
        _mm_set1_epi64x(static_cast<long long>(~bits_of(ScreenCell{0, 0x8F})));
    const __m128i plain_blank =
        _mm_set1_epi64x(static_cast<long long>(bits_of(ScreenCell{U' ', 0})));
    for (; i + 8 <= count; i += 8) {
      uint64_t same = 0, blanks = 0, plain_blanks = 0;  // a byte's bits a cell
      for (size_t two = 0; two < 8; two += 2) {
        const __m128i cells = _mm_loadu_si128(reinterpret_cast<const __m128i*>(now + i + two));
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(was + i + two));
        const int shift = static_cast<int>(two) * 8;
        same |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(cells, before)))}
                << shift;
        blanks |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(cells, blank)))}
                  << shift;
        plain_blanks |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(
                            _mm_cmpeq_epi8(_mm_and_si128(cells, any_foreground), plain_blank)))}
                        << shift;
      }
      marks.changed |= unequal_cells(same) << i;
      marks.unblank |= unequal_cells(blanks) << i;
      marks.text |= unequal_cells(plain_blanks) << i;
    }
#endif
    const uint64_t blank_bits = bits_of(ScreenCell{});
    const uint64_t any_foreground_bits = ~bits_of(ScreenCell{0, 0x8F});
    const uint64_t plain_blank_bits = bits_of(ScreenCell{U' ', 0});
    for (; i < count; ++i) {
      const uint64_t cell = bits_of(now[i]);
      marks.changed |= uint64_t{cell != bits_of(was[i])} << i;
      marks.unblank |= uint64_t{cell != blank_bits} << i;
      marks.text |= uint64_t{(cell & any_foreground_bits) != plain_blank_bits} << i;
    }
    return marks;
  }

  // Eight cells' bytes compared, a byte of eight bits a cell: a bit for
  // each cell some byte of which differs.
  static uint64_t unequal_cells(uint64_t equal_bytes) {
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    const uint64_t unequal = ~equal_bytes;
    const uint64_t top_bits = (((unequal & kLow7) + kLow7) | unequal) & ~kLow7;
    return (top_bits >> 7) * 0x0102040810204080ull >> 56;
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
  bool one_pass_;
  size_t words_;
  mutable std::vector<uint8_t> marked_;
  mutable std::vector<uint64_t> marks_;  // by row, kind, word
};

// A rough count of the cells a scroll makes the writer send, against
// writing the rows over what they show: enough to pick the one scroll
// worth writing out beside diff()'s.
class ScrollCosts {
 public:
  ScrollCosts(const Screen& last, const std::vector<int>& last_rows, const Screen& next,
              const std::vector<int>& next_rows, const FramePair& pair)
      : last_(last),
        last_rows_(last_rows),
        next_rows_(next_rows),
        last_ends_(static_cast<size_t>(last.rows), -1) {
    for (int row = 0; row < next.rows; ++row) {
      const int tail = pair.next_text_end(row);
      next_ends_.push_back(tail);
      over_.push_back(pair.overwrite_cost(row, tail));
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

  static int erase_cost(int shown_end, int next_end) {
    return shown_end > next_end ? kEraseCost : 0;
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
                                             const std::vector<int>& next,
                                             const ShiftMatches& matches) {
  std::vector<TerminalScroll> scrolls;
  const auto rows = static_cast<int>(next.size());
  if (static_cast<int>(last.size()) != rows) return scrolls;
  // Only a shift that brings some row onto an equal one has a run.
  for (int shift = 1 - rows; shift < rows; ++shift) {
    if (shift == 0 || matches.equal[static_cast<size_t>(shift + rows)] == 0) continue;
    if (!matches.rows.empty()) {
      // The runs of equal rows, a run of bits at a time.
      for_each_bit_run(matches.rows[static_cast<size_t>(shift + rows)], [&](int row, int length) {
        const int end = row + length;
        scrolls.push_back(shift > 0 ? TerminalScroll{row, end - 1 + shift, shift}
                                    : TerminalScroll{row + shift, end - 1, shift});
      });
      continue;
    }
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
  const ShiftMatches matches = shift_matches(pair.before_rows(), pair.next_rows());
  return pair.update(detect_scroll(pair.before_rows(), pair.next_rows(), matches, kScrollGain));
}

std::vector<FrameUpdate> diff_choices(const Screen& last, const std::vector<uint64_t>& last_hashes,
                                      const Screen& next, const std::vector<uint64_t>& next_hashes,
                                      std::vector<int>* text_ends, bool one_pass) {
  const FramePair pair(last, last_hashes, next, next_hashes, one_pass);
  const auto& before = pair.before_rows();
  const auto& after = pair.next_rows();
  const ShiftMatches matches = shift_matches(before, after);
  const std::optional<TerminalScroll> plain = detect_scroll(before, after, matches, kScrollGain);
  std::vector<FrameUpdate> choices{pair.update(plain)};
  if (choices.front().empty() || last.rows != next.rows || last.columns != next.columns) {
    if (text_ends) pair.text_ends_found(*text_ends);
    return choices;
  }
  const ScrollCosts costs(last, before, next, after, pair);
  std::optional<TerminalScroll> best;
  int best_saving = 0;
  for (const TerminalScroll& scroll : scrolls_to_weigh(before, after, matches)) {
    if (costs.most_saving(scroll) <= best_saving) continue;
    const int saving = costs.saving(scroll);
    if (saving > best_saving) best = scroll, best_saving = saving;
  }
  if (best && best != plain) choices.push_back(pair.update(best));
  if (text_ends) pair.text_ends_found(*text_ends);
  return choices;
}

}  // namespace vokri
