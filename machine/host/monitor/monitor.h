// The monitor as a user reads it, the one reading of the PC's screen that
// every host shows: the console's cells decoded to characters, the Hangul
// glyphs painted over pairs of cells recognised (glyphs.h), and which cells
// show pixels besides their background (dots.h).
//
// It is kept up to date from the PC's change marks: at each update only
// the cells marked as changed since the last one are read again, moved
// rows are followed, and an update with nothing changed does nothing.
//
// Speed caches, each against the plain reading it must equal:
//   - update() (change marks, moved rows, row versions) against
//     console_screen + GlyphRecogniser::recognise + cell_inked on random
//     screens: tests/host/monitor/live_reading_test.cpp;
//   - GlyphIndex (an open-addressed table) against a walk of the store
//     and painted glyphs, DotScreen (read in place, sixteen cells through
//     all their lines at a time) against the pixels one by one, and the
//     pairs read from a PairRow (blank ones never read) against every pair
//     read whole: tests/host/monitor/glyphs_test.cpp;
//   - the terminal's frame rows reused by row version, and its row hashes
//     (FramePresenter): tests/host/terminal/frame_writer_test.cpp.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "machine/host/common/charset.h"
#include "machine/host/monitor/dots.h"
#include "machine/host/monitor/glyphs.h"
#include "machine/host/monitor/screen.h"
#include "machine/pc/change_marks.h"
#include "machine/pc/pc.h"

namespace vokri {

// `console` with each recognised glyph's character over its two cells
// (kPlaceholder for a glyph without one, and for a double-byte character
// that a glyph covers by half).
Screen view_screen(Screen console, const std::vector<RecognisedGlyph>& glyphs);

// What the monitor shows at one moment.
struct MonitorReading {
  Screen console;  // the console's cells
  std::vector<RecognisedGlyph> glyphs;
  Screen view;  // the console with the glyphs over it
};

class Monitor {
 public:
  // `font` is the system's, loaded after the monitor is made: the glyphs
  // are recognised from the first reading after it is.
  explicit Monitor(const FontRecords& font) : recogniser_(font) {}

  // Reads what changed; returns the cells read again (row * columns +
  // column, in order), empty when nothing changed.
  const std::vector<int>& update(const Pc& pc);

  // What the monitor shows now: update(), then the console with the glyphs
  // over it.
  MonitorReading read(const Pc& pc);

  // As of the last update: the console's cells,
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
  const std::vector<uint64_t>& row_versions() const { return row_versions_; }
  const GlyphRecogniser& recogniser() const { return recogniser_; }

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

  GlyphRecogniser recogniser_;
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
  PairRow pair_row_;                            // the row being walked
  std::vector<RecognisedGlyph> walked_before_;  // its glyphs before the walk
  // Per cell: the slot its pair with the next shows, or -1, known where
  // its pair_changed_ mark is clear.
  std::vector<int> pair_slots_;
  // Per cell: its pair is to be recognised again when a row's walk comes to
  // it (a pair that starts on a glyph's right cell, or a blank one, may
  // wait long).
  std::vector<uint8_t> pair_changed_;
  std::vector<int> row_columns_;  // the cells of a row being read
  std::vector<int> all_columns_;  // every column, for a row read whole
  SjisDecoder sjis_;
};

}  // namespace vokri
