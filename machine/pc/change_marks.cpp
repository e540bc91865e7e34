/*
 * Keeps the generation numbers by which a reader finds changed cells, and works out which cell a
 * byte of video memory belongs to. A move copies marks instead of renewing them, so a reader needs
 * moves_since() as well as changed_columns() to follow the screen.
 */
#include "machine/pc/change_marks.h"

#include <iterator>
#include <numeric>

namespace vokri {

ChangeMarks::ChangeMarks(int columns, int rows)
    : columns_(columns),
      cells_(static_cast<size_t>(columns) * static_cast<size_t>(rows), 0),
      rows_(static_cast<size_t>(rows), 0) {}

namespace {

// Enough for a screen scrolled several times between two readings.
constexpr size_t kRememberedMoves = 512;

}  // namespace

void ChangeMarks::move_span(int from, int to, int left, int right) {
  ++generation_;
  std::copy(cells_.begin() + static_cast<long>(index(from, left)),
            cells_.begin() + static_cast<long>(index(from, right)) + 1,
            cells_.begin() + static_cast<long>(index(to, left)));
  // A whole row brings its cells' latest change along; part of one makes a
  // row that has not been seen as it is.
  const bool whole_row = left == 0 && right == columns_ - 1;
  rows_[static_cast<size_t>(to)] = whole_row ? rows_[static_cast<size_t>(from)] : generation_;
  moves_.push_back({from, to, left, right, generation_});
  // The 513th move pushes out the oldest. If that one had generation 10, moves_since(9) gives
  // nothing, while moves_since(10) can still answer.
  if (moves_.size() > kRememberedMoves) {
    forgotten_ = moves_.front().generation;
    moves_.pop_front();
  }
}

void ChangeMarks::changed_columns(int row, uint64_t since, std::vector<int>& columns) const {
  columns.resize(static_cast<size_t>(columns_));
  if (everything_ > since) {
    std::iota(columns.begin(), columns.end(), 0);
    return;
  }
  const uint64_t* marks = &cells_[index(row, 0)];
  size_t count = 0;
  for (int column = 0; column < columns_; ++column) {
    // Each column is written, but kept only if its mark is newer: marks 5, 9, 3, 8 with `since` 5
    // leave columns 1 and 3.
    columns[count] = column;
    count += marks[column] > since;
  }
  columns.resize(count);
}

std::optional<std::vector<SpanMove>> ChangeMarks::moves_since(uint64_t since) const {
  if (forgotten_ > since) return std::nullopt;
  auto first = moves_.end();
  while (first != moves_.begin() && std::prev(first)->generation > since) --first;
  return std::vector<SpanMove>(first, moves_.end());
}

VideoCellMap::VideoCellMap(const ScanLayout& layout, int columns, int rows, int cell_height)
    : layout_(layout),
      columns_(columns),
      scan_lines_(static_cast<uint32_t>(rows) * static_cast<uint32_t>(cell_height)) {
  const uint32_t pitch = layout.bytes_per_line;
  // The palmtop keeps even and odd scan lines in two banks of 8 KiB.
  const uint32_t lines_a_bank = layout.palmtop ? (scan_lines_ + 1) / 2 : scan_lines_;
  const uint32_t bank_size = layout.palmtop ? 0x2000 : 0x10000;
  exact_ = pitch >= static_cast<uint32_t>(columns) && lines_a_bank * pitch <= bank_size;
  if (exact_) per_pitch_ = (uint64_t{1} << 32) / pitch + 1;
  for (int row = 0; row < rows; ++row)
    for (int line = 0; line < cell_height; ++line)
      line_places_.push_back({static_cast<uint32_t>(row * columns), static_cast<uint8_t>(row),
                              static_cast<uint8_t>(line)});
}

}  // namespace vokri
