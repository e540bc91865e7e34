// What to send to turn the frame the terminal shows into the next one: an
// optional scroll of a band of rows (the text area moved by whole rows), then
// the runs of cells that still differ. Pure: the host applies the update and
// keeps `next` as its last frame.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "machine/host/monitor/screen.h"

namespace vokri {

struct TerminalScroll {
  int top = 0;     // first row of the band
  int bottom = 0;  // last row of the band
  int lines = 0;   // > 0: the band's content moves up; < 0: down
  bool operator==(const TerminalScroll&) const = default;
};

// Cells first..last (inclusive) of a row, taken from the next frame; never
// starting or ending inside a double-width character.
struct RowSpan {
  int row = 0;
  int first = 0;
  int last = 0;
  bool operator==(const RowSpan&) const = default;
};

struct FrameUpdate {
  std::optional<TerminalScroll> scroll;
  std::vector<RowSpan> spans;
  bool empty() const { return !scroll && spans.empty(); }
};

// Frames of different sizes: `last` counts as blank.
FrameUpdate diff(const Screen& last, const Screen& next);
// A hash of each row's cells, for the diff below.
std::vector<uint64_t> row_hashes(const Screen& screen);
// The hash of one row, as row_hashes() gives it.
uint64_t row_hash(const Screen& screen, int row);
// The same diff, given the row_hashes() of both frames: a presenter keeps
// those of the frame it showed.
FrameUpdate diff(const Screen& last, const std::vector<uint64_t>& last_hashes, const Screen& next,
                 const std::vector<uint64_t>& next_hashes);

// Updates from `last` to `next` worth weighing by their bytes: diff()'s
// first, then at most one that scrolls where rows are rewritten (a scroll
// that keeps a single row, changed rows scrolled out blank), which spares
// erasing what the rows held. Only diff()'s when it is empty. With
// `text_ends`, where the text of each row of `next` ends (the first column
// of its tail of blanks in normal colours), -1 for a row not looked at.
// Without `one_pass` the rows are compared cell by cell for each question
// (for tests of the quicker way).
std::vector<FrameUpdate> diff_choices(const Screen& last, const std::vector<uint64_t>& last_hashes,
                                      const Screen& next, const std::vector<uint64_t>& next_hashes,
                                      std::vector<int>* text_ends = nullptr, bool one_pass = true);

// The frame as a terminal shows it after the scroll: the rows freed at the
// band's edge blank.
Screen scrolled(const Screen& frame, const TerminalScroll& scroll);

}  // namespace vokri
