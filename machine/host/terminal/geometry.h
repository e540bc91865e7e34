// The emulated screen for a terminal of a given size.
#pragma once

#include "machine/pc/pc.h"

namespace vokri {

constexpr int kTerminalCellHeight = 16;
constexpr int kMaxColumns = 255;
// One VGA plane: every scan line of every row must fit in it.
constexpr int kPlaneBytes = 65536;
// Fewer rows leave no text area (status line, one text row, labels, and a
// page step of one line); fewer columns no room for a double-byte character.
constexpr int kMinRows = 4;
constexpr int kMinColumns = 2;
// The system's own screen width, kept whenever the terminal has it.
constexpr int kFullColumns = 80;

// A text viewer wants rows more than columns: the terminal's rows, and as
// many of its columns as the plane then holds at 16 scan lines a cell (an
// even pitch), but never fewer than 80 where the terminal has 80; rows then
// as many as fit. 200 x 60 gives 80 x 51, 120 x 40 gives 102 x 40. Columns
// are kept to kMinColumns..kMaxColumns and rows to at least kMinRows; a
// terminal smaller than that shows the screen cut.
PcConfig pc_config_for_terminal(int rows, int columns);

}  // namespace vokri
