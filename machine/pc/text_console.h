// The console driver's screen state: the cell grid, the cursor and the
// current attribute, changed by console events and by the BIOS video
// services. What changed is told to a CellObserver, which keeps the pixels.
//
// Double-byte characters: a lead byte shows at once in its cell as a broken
// half (LEAD with no TRAIL after it) and the cursor waits on it. When its
// trail follows, the two cells become the character; a lead that stood in the
// last column leaves that column blank and the character starts the next
// row. Anything else (another byte, a cursor placement, a clear or a scroll)
// leaves the broken half as it is, past the cursor; after a cursor placement,
// clear or scroll the next byte starts afresh (the Pc resets the decoder). A
// trail byte that follows no waiting lead is an ordinary single-byte
// character.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "machine/pc/console_decoder.h"
#include "machine/pc/pc.h"

namespace vokri {

class CellObserver {
 public:
  virtual ~CellObserver() = default;
  virtual void cell_changed(int row, int column) = 0;
  // Every cell changed at once, as by a clear: one call, not one a cell.
  virtual void all_cells_changed() = 0;
  // Cells left..right of row `from` now stand in row `to`.
  virtual void span_moved(int from, int to, int left, int right) = 0;
  virtual void cursor_moved() = 0;
};

class TextConsole {
 public:
  TextConsole(int columns, int rows, CellObserver& observer);

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  const Cell& cell(int row, int column) const {
    return cells_[static_cast<size_t>(row * columns_ + column)];
  }
  int cursor_row() const { return row_; }
  int cursor_column() const { return column_; }
  uint8_t attribute() const { return attribute_; }

  void apply(const ConsoleEvent& event);
  // apply() of a CHARACTER event: most of what the console is given.
  void put_character(uint8_t byte) { put_character_to(observer_, byte); }
  // The same, with the console's own observer given as the type it is, so
  // that telling it needs no virtual call.
  template <typename Observer>
  void put_character_to(Observer& observer, uint8_t byte) {
    if (awaiting_trail_) {
      awaiting_trail_ = false;
      advance();
    }
    const int row = row_, column = column_;
    at(row, column) = Cell{byte, attribute_, Cell::SINGLE};
    observer.cell_changed(row, column);
    column_ = column + 1;
    if (column + 1 < columns_) {
      observer.cursor_moved();
      return;
    }
    new_line();
  }
  // Off-screen positions are taken as the last row or column.
  void place_cursor(int row, int column);
  void clear();
  // `lines` 0, or more than the window holds, blanks the whole window.
  void scroll(bool up, int lines, uint8_t fill, int top, int left, int bottom, int right);

 private:
  Cell& at(int row, int column) { return cells_[static_cast<size_t>(row * columns_ + column)]; }
  void put(Cell::Part part, uint8_t byte) {
    at(row_, column_) = Cell{byte, attribute_, part};
    observer_.cell_changed(row_, column_);
  }
  void advance() {
    if (++column_ < columns_) {
      observer_.cursor_moved();
      return;
    }
    new_line();
  }
  void new_line();
  void control(uint8_t byte);
  void complete_pair(uint8_t trail);
  void select_rendition(const ConsoleEvent& event);

  int columns_;
  int rows_;
  CellObserver& observer_;
  std::vector<Cell> cells_;
  int row_ = 0;
  int column_ = 0;
  uint8_t attribute_ = 0x07;
  bool awaiting_trail_ = false;  // the cursor's cell holds a lead byte
};

}  // namespace vokri
