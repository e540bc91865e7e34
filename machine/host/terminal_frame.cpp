#include "machine/host/terminal_frame.h"

#include <algorithm>

namespace vokri {

namespace {

// Writing over half of a double-width character leaves the other half
// alone: it shows as a placeholder.
void break_neighbours(TerminalFrame& frame, int row, int first, int last) {
  if (frame.at(row, first).character == kContinuation && first > 0) {
    frame.at(row, first - 1).character = kPlaceholder;
  }
  if (last + 1 < frame.columns && frame.at(row, last + 1).character == kContinuation) {
    frame.at(row, last + 1).character = kPlaceholder;
  }
}

}  // namespace

void put_character(TerminalFrame& frame, int row, int column, char32_t c, int width) {
  bool wide = width == 2 && column + 1 < frame.columns;
  break_neighbours(frame, row, column, wide ? column + 1 : column);
  FrameCell& cell = frame.at(row, column);
  if (width == 1) {
    cell.character = c;
  } else if (wide) {
    cell.character = c;
    FrameCell& right = frame.at(row, column + 1);
    right.character = kContinuation;
    right.attribute = cell.attribute;
  } else {
    cell.character = kPlaceholder;
  }
}

TerminalFrame fit_frame(const TerminalFrame& frame, int rows, int columns) {
  TerminalFrame fitted(rows, columns);
  int copy_rows = std::min(rows, frame.rows);
  int copy_columns = std::min(columns, frame.columns);
  for (int row = 0; row < copy_rows; ++row) {
    for (int column = 0; column < copy_columns; ++column) {
      fitted.at(row, column) = frame.at(row, column);
    }
    // A double-width character cut in half at the edge: its left half alone
    // would be drawn over the edge.
    if (copy_columns > 0 && copy_columns < frame.columns &&
        frame.at(row, copy_columns).character == kContinuation) {
      fitted.at(row, copy_columns - 1).character = U' ';
    }
  }
  return fitted;
}

}  // namespace vokri
