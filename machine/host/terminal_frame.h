// The screen as a plain value: rows of cells, each a character and the PC
// attribute it is shown in. A double-width character fills its cell and the
// next one, which holds kContinuation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vokri {

constexpr char32_t kContinuation = 0;
// Shown where the screen holds something the terminal can't show as text.
constexpr char32_t kPlaceholder = U'\uFFFD';

struct FrameCell {
  char32_t character = U' ';
  uint8_t attribute = 0x07;
  bool operator==(const FrameCell&) const = default;
};

struct TerminalFrame {
  int rows = 0;
  int columns = 0;
  std::vector<FrameCell> cells;  // row after row

  TerminalFrame() = default;
  TerminalFrame(int row_count, int column_count)
      : rows(row_count),
        columns(column_count),
        cells(static_cast<size_t>(row_count) * static_cast<size_t>(column_count)) {}
  FrameCell& at(int row, int column) { return cells[index(row, column)]; }
  const FrameCell& at(int row, int column) const { return cells[index(row, column)]; }
  bool operator==(const TerminalFrame&) const = default;

 private:
  size_t index(int row, int column) const {
    return static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column);
  }
};

// Puts a character at (row, column), keeping double-width characters whole:
// one that would not fit, or that the terminal can't show, becomes
// placeholders. `width` is the terminal's width of the character (1 or 2,
// anything else: not showable).
void put_character(TerminalFrame& frame, int row, int column, char32_t c, int width);

// The frame cut or padded with blanks to the terminal's size, without half
// a double-width character at the right edge.
TerminalFrame fit_frame(const TerminalFrame& frame, int rows, int columns);

}  // namespace vokri
