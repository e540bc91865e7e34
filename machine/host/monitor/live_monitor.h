// The monitor kept up to date for a host that shows it again and again: at
// each update only the cells the PC marks as changed since the last one are
// read again (their pixels, their glyph pairs, their row of console text),
// and an update with nothing changed does nothing.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "machine/host/monitor/monitor.h"
#include "machine/pc/change_marks.h"

namespace vokri {

class LiveMonitor {
 public:
  explicit LiveMonitor(const GlyphRecogniser& recogniser) : recogniser_(recogniser) {}

  // Reads what changed; returns the cells read again (row * columns +
  // column, in order), empty when nothing changed.
  const std::vector<int>& update(const Pc& pc);

  // As Monitor::read would give them now.
  const Screen& console() const { return console_; }
  // All rows' glyphs, row by row.
  std::vector<RecognisedGlyph> glyphs() const;
  // Per cell (row * columns + column): pixels besides its background.
  const std::vector<uint8_t>& inked() const { return inked_; }
  // The glyphs of one row.
  std::span<const RecognisedGlyph> row_glyphs(int row) const {
    return row_glyphs_[static_cast<size_t>(row)];
  }
  // A number for what a row holds (its console cells, inked cells and
  // glyphs): a new one whenever that changes, and the row's own when the
  // row moves. Equal numbers, equal rows.
  uint64_t row_version(int row) const { return row_versions_[static_cast<size_t>(row)]; }

 private:
  void start(const Pc& pc);
  void read_cells(const Pc& pc, int row);
  void mark_pairs(int row, const std::vector<int>& columns);
  void mark_pair(int row, int column) {
    pair_changed_[static_cast<size_t>(row * columns_ + column)] = 1;
    walk_stale_[static_cast<size_t>(row)] = 1;
  }
  void recognise_pairs();
  void move(const SpanMove& m);
  void renew(int row) { row_versions_[static_cast<size_t>(row)] = ++last_version_; }
  bool follow_moves(const Pc& pc);

  const GlyphRecogniser& recogniser_;
  uint64_t seen_ = 0;  // the PC's change generation at the last update
  bool everything_ = true;
  bool font_loaded_ = false;
  int rows_ = 0, columns_ = 0, cell_height_ = 0;
  std::vector<int> changed_;
  Screen console_;
  std::vector<std::vector<RecognisedGlyph>> row_glyphs_;
  // Per row: a pair of it changed since its glyphs were last walked.
  std::vector<uint8_t> walk_stale_;
  std::vector<uint64_t> row_versions_;
  uint64_t last_version_ = 0;
  std::vector<ScreenCell> row_before_;  // a row's console cells before it is read again
  // Per row: its console cells may read differently though none of them
  // changed (a part of the row moved, and pairs across its edges with it).
  std::vector<uint8_t> console_stale_;
  std::vector<uint8_t> inked_;
  DotScreen dots_;
  std::vector<int> pair_slots_;  // per cell: the slot its pair with the next shows, or -1
  // Per cell: its pair is to be recognised again when a row's walk comes to
  // it (a pair that starts on a glyph's right cell may wait long).
  std::vector<uint8_t> pair_changed_;
  std::vector<int> row_columns_;  // the cells of a row being read
  std::vector<uint8_t> row_inked_;
  SjisDecoder sjis_;
};

}  // namespace vokri
