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

// The terminal's size, clamped: columns to kMinColumns..kMaxColumns, rows to
// at least kMinRows and at most what the plane holds at 16 scan lines a cell
// and the columns rounded up to even bytes a scan line (80 columns: 51 rows;
// 255 columns: 16 rows). A terminal smaller than that shows the screen cut.
PcConfig pc_config_for_terminal(int rows, int columns);

}  // namespace vokri
