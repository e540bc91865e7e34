#include "machine/host/monitor/monitor.h"

#include <algorithm>
#include <numeric>

#include "machine/pc/change_marks.h"

namespace vokri {

void Monitor::start(const Pc& pc) {
  rows_ = pc.rows();
  columns_ = pc.columns();
  cell_height_ = pc.cell_height();
  const size_t cells = static_cast<size_t>(rows_) * static_cast<size_t>(columns_);
  console_ = Screen(rows_, columns_);
  all_columns_.resize(static_cast<size_t>(columns_));
  std::iota(all_columns_.begin(), all_columns_.end(), 0);
  inked_.assign(cells, 0);
  dots_ = DotScreen(pc);
  pair_slots_.assign(cells, -1);
  pair_changed_.assign(cells, 0);
  row_glyphs_.assign(static_cast<size_t>(rows_), {});
  walk_stale_.assign(static_cast<size_t>(rows_), 1);
  row_versions_.assign(static_cast<size_t>(rows_), 0);
  for (int row = 0; row < rows_; ++row) renew(row);
  console_stale_.assign(static_cast<size_t>(rows_), 1);
}

std::vector<RecognisedGlyph> Monitor::glyphs() const {
  std::vector<RecognisedGlyph> all;
  for (const auto& row : row_glyphs_) all.insert(all.end(), row.begin(), row.end());
  return all;
}

// A pair of cells at `row` reads 16 scan lines down from its top: with
// cells lower than that, it also shows rows below it.
void Monitor::mark_pairs(int row, const std::vector<int>& columns) {
  const int last = columns_ - 1;
  if (columns.empty()) return;
  const bool all = columns.size() == static_cast<size_t>(columns_);
  for (int r = std::max(0, row - 15 / cell_height_); r <= row; ++r) {
    uint8_t* changed = &pair_changed_[static_cast<size_t>(r * columns_)];
    walk_stale_[static_cast<size_t>(r)] = 1;
    if (all) {
      std::fill_n(changed, last, 1);
      continue;
    }
    for (int column : columns) {
      if (column > 0) changed[column - 1] = 1;
      if (column < last) changed[column] = 1;
    }
  }
}

void Monitor::read_cells(const Pc& pc, int row) {
  const int columns = columns_;
  const ChangeMarks& marks = pc.changes();
  const bool all = everything_ || marks.everything_after(seen_);
  if (!all) marks.changed_columns(row, seen_, row_columns_);
  const std::vector<int>& read = all ? all_columns_ : row_columns_;
  const int first = row * columns;
  dots_.read_cells(pc, row, read, &inked_[static_cast<size_t>(first)]);
  const size_t before = changed_.size();
  changed_.resize(before + read.size());
  for (size_t i = 0; i < read.size(); ++i) changed_[before + i] = first + read[i];
  mark_pairs(row, read);
  uint8_t& stale = console_stale_[static_cast<size_t>(row)];
  if (!read.empty()) {
    stale = 0;
    read_console_row(pc, console_, row, sjis_);
    renew(row);
    return;
  }
  // A row none of whose cells changed reads as it did where it was.
  if (!stale) return;
  stale = 0;
  const auto console_row = console_.cells.begin() + static_cast<long>(first);
  row_before_.assign(console_row, console_row + columns);
  read_console_row(pc, console_, row, sjis_);
  if (!same_cells(row_before_.data(), &*console_row, row_before_.size())) renew(row);
}

namespace {

bool same_places(const std::vector<RecognisedGlyph>& a, const std::vector<RecognisedGlyph>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].column != b[i].column || a[i].slot != b[i].slot) return false;
  return true;
}

}  // namespace

// Only rows with a changed pair are walked again: a walk reads no pair
// but its own row's. A row is new when its glyphs are.
void Monitor::recognise_pairs() {
  for (int row = 0; row < rows_; ++row) {
    uint8_t& stale = walk_stale_[static_cast<size_t>(row)];
    if (!stale) continue;
    stale = 0;
    const auto first = static_cast<size_t>(row * columns_);
    dots_.pair_row(row * cell_height_, pair_row_);
    std::vector<RecognisedGlyph>& found = row_glyphs_[static_cast<size_t>(row)];
    walked_before_.swap(found);
    found.clear();
    recogniser_.walk_pairs(dots_, pair_row_, row, &pair_changed_[first], &pair_slots_[first],
                           found);
    if (!same_places(found, walked_before_)) renew(row);
  }
}

// What was read of the cells moves with them. Moves are followed only with
// cells of 16 scan lines or more, where a pair shows its own row alone.
void Monitor::move(const SpanMove& m) {
  const auto width = static_cast<size_t>(m.right - m.left + 1);
  const auto from = static_cast<size_t>(m.from * columns_ + m.left);
  const auto to = static_cast<size_t>(m.to * columns_ + m.left);
  std::copy_n(inked_.begin() + static_cast<long>(from), width,
              inked_.begin() + static_cast<long>(to));
  std::copy_n(pair_slots_.begin() + static_cast<long>(from), width,
              pair_slots_.begin() + static_cast<long>(to));
  std::copy_n(pair_changed_.begin() + static_cast<long>(from), width,
              pair_changed_.begin() + static_cast<long>(to));
  std::copy_n(dots_.reversed_cells.begin() + static_cast<long>(from), width,
              dots_.reversed_cells.begin() + static_cast<long>(to));
  std::copy_n(console_.cells.begin() + static_cast<long>(from), width,
              console_.cells.begin() + static_cast<long>(to));
  if (m.left == 0 && m.right == columns_ - 1) {
    row_versions_[static_cast<size_t>(m.to)] = row_versions_[static_cast<size_t>(m.from)];
    console_stale_[static_cast<size_t>(m.to)] = console_stale_[static_cast<size_t>(m.from)];
    walk_stale_[static_cast<size_t>(m.to)] = walk_stale_[static_cast<size_t>(m.from)];
    std::vector<RecognisedGlyph>& found = row_glyphs_[static_cast<size_t>(m.to)];
    found = row_glyphs_[static_cast<size_t>(m.from)];
    for (RecognisedGlyph& glyph : found) glyph.row = m.to;
  } else {
    walk_stale_[static_cast<size_t>(m.to)] = 1;
    renew(m.to);
    console_stale_[static_cast<size_t>(m.to)] = 1;
  }
  // Reverse-video dots are held under reversed cells only.
  const auto moved_reversed = dots_.reversed_cells.begin() + static_cast<long>(to);
  const bool any_reversed = std::find(moved_reversed, moved_reversed + static_cast<long>(width),
                                      1) != moved_reversed + static_cast<long>(width);
  for (std::vector<uint8_t>* dots : {&dots_.bytes, &dots_.reverse_bytes}) {
    if (dots == &dots_.reverse_bytes && !any_reversed) continue;
    auto dots_at = [&](int row, int line) {
      const size_t y = static_cast<size_t>(row * cell_height_ + line);
      return dots->begin() + static_cast<long>(y * static_cast<size_t>(dots_.byte_columns) +
                                               static_cast<size_t>(m.left));
    };
    if (width == static_cast<size_t>(dots_.byte_columns)) {
      // The cell row's scan lines lie one after the other.
      std::copy_n(dots_at(m.from, 0), width * static_cast<size_t>(cell_height_), dots_at(m.to, 0));
    } else {
      for (int line = 0; line < cell_height_; ++line)
        std::copy_n(dots_at(m.from, line), width, dots_at(m.to, line));
    }
  }
  // The pairs inside the span moved whole; only the two across its edges
  // hold a cell from outside it.
  if (m.left > 0) mark_pair(m.to, m.left - 1);
  if (m.right < columns_ - 1) mark_pair(m.to, m.right);
}

// Moves can be followed when each pair of cells shows its own row only.
bool Monitor::follow_moves(const Pc& pc) {
  auto moves = pc.changes().moves_since(seen_);
  if (!moves || cell_height_ < 16) return moves && moves->empty();
  for (const SpanMove& m : *moves) move(m);
  return true;
}

const std::vector<int>& Monitor::update(const Pc& pc) {
  changed_.clear();
  if (pc.rows() != rows_ || pc.columns() != columns_ || pc.cell_height() != cell_height_) {
    start(pc);
    everything_ = true;
  }
  const uint64_t now = pc.changes().generation();
  const bool font_news = recogniser_.font_loaded() != font_loaded_;
  if (now == seen_ && !everything_ && !font_news) return changed_;
  if (!everything_ && !follow_moves(pc)) everything_ = true;
  const ChangeMarks& marks = pc.changes();
  for (int row = 0; row < rows_; ++row)
    if (everything_ || marks.row(row) > seen_) read_cells(pc, row);
  if (font_news) {
    // The glyphs the pixels show are known from now on.
    font_loaded_ = recogniser_.font_loaded();
    pair_changed_.assign(pair_changed_.size(), 1);
    walk_stale_.assign(walk_stale_.size(), 1);
    for (int row = 0; row < rows_; ++row) renew(row);
  }
  recognise_pairs();
  seen_ = now;
  everything_ = false;
  return changed_;
}

}  // namespace vokri
