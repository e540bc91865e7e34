/*
 * Applies console events and BIOS video calls to a grid of cells, a cursor and an attribute, and
 * tells the observer after each change. Events enter through apply(), which settles a lead byte
 * still waiting for its trail before it dispatches. A cursor step past the last column goes to
 * new_line(), which scrolls when there is no row below. While the waiting flag is set, the cursor
 * must stay on the cell that holds the lead.
 */
#include "machine/pc/text_console.h"

#include <algorithm>

namespace vokri {

namespace {

// The cells copied in doubling blocks, not stored a byte at a time.
void fill_cells(std::vector<Cell>& cells, const Cell& cell) {
  if (cells.empty()) return;
  cells[0] = cell;
  // Each pass copies the filled front part behind itself, so source and target never overlap: 2000
  // cells take 1, 2, 4 and so on to 512, then 976.
  for (size_t done = 1; done < cells.size(); done *= 2)
    std::copy_n(cells.begin(), std::min(done, cells.size() - done),
                cells.begin() + static_cast<std::ptrdiff_t>(done));
}

}  // namespace

TextConsole::TextConsole(int columns, int rows, CellObserver& observer)
    : columns_(columns),
      rows_(rows),
      observer_(observer),
      cells_(static_cast<size_t>(columns) * static_cast<size_t>(rows)) {}

void TextConsole::apply(const ConsoleEvent& event) {
  if (event.kind == ConsoleEvent::NONE) return;
  // The cursor leaves the broken half before the new event acts, and may wrap or scroll in doing
  // so. put_character() then finds the flag clear, so the step isn't taken twice.
  if (awaiting_trail_ && event.kind != ConsoleEvent::TRAIL) {
    awaiting_trail_ = false;
    advance();
  }
  switch (event.kind) {
    case ConsoleEvent::CHARACTER:
      put_character(event.byte);
      break;
    case ConsoleEvent::LEAD:
      put(Cell::LEAD, event.byte);
      awaiting_trail_ = true;
      break;
    case ConsoleEvent::TRAIL:
      if (awaiting_trail_) {
        complete_pair(event.byte);
      } else {
        put(Cell::SINGLE, event.byte);
        advance();
      }
      break;
    case ConsoleEvent::CONTROL:
      control(event.byte);
      break;
    case ConsoleEvent::RENDITION:
      select_rendition(event);
      break;
    case ConsoleEvent::NONE:
      break;
  }
}

void TextConsole::new_line() {
  column_ = 0;
  if (row_ + 1 < rows_)
    ++row_;
  else
    scroll(true, 1, attribute_, 0, 0, rows_ - 1, columns_ - 1);
  observer_.cursor_moved();
}

void TextConsole::complete_pair(uint8_t trail) {
  awaiting_trail_ = false;
  if (columns_ < 2) {  // no room for a pair anywhere
    advance();
    put(Cell::SINGLE, trail);
    advance();
    return;
  }
  // Read now, because the blank below overwrites the cell and new_line() may scroll it away. In 80
  // columns a lead at column 79 gives way to a blank, and the pair takes columns 0 and 1.
  const uint8_t lead = at(row_, column_).byte;
  if (column_ + 1 >= columns_) {
    put(Cell::SINGLE, ' ');
    new_line();
    put(Cell::LEAD, lead);
  }
  at(row_, column_ + 1) = Cell{trail, attribute_, Cell::TRAIL};
  // The lead's pixels depend on its trail.
  observer_.cell_changed(row_, column_);
  observer_.cell_changed(row_, column_ + 1);
  advance();
  advance();
}

void TextConsole::control(uint8_t byte) {
  switch (byte) {
    case '\r':
      column_ = 0;
      observer_.cursor_moved();
      break;
    case '\n':  // text-mode output: CR LF
      new_line();
      break;
    case '\b':
      if (column_ > 0) --column_;
      observer_.cursor_moved();
      break;
    case '\t':
      // At least one blank is written, even from a tab stop: column 8 goes to 16. A wrap to column
      // 0 also ends the loop.
      do {
        put(Cell::SINGLE, ' ');
        advance();
      } while (column_ % 8 != 0);
      break;
    default:  // BEL
      break;
  }
}

void TextConsole::select_rendition(const ConsoleEvent& event) {
  const int count = std::max(event.param_count, 1);  // "ESC [m" is "ESC [0m"
  // Parameters act in turn on one attribute: from 0x07, 30 gives 0x00 and 47 then gives 0x70; a
  // later 0 restores 0x07.
  for (int i = 0; i < count; ++i) {
    switch (event.params[static_cast<size_t>(i)]) {
      case 0:
        attribute_ = 0x07;
        break;
      case 30:
        attribute_ = static_cast<uint8_t>(attribute_ & 0xF0);
        break;
      case 47:
        attribute_ = static_cast<uint8_t>((attribute_ & 0x0F) | 0x70);
        break;
      default:
        break;
    }
  }
}

void TextConsole::place_cursor(int row, int column) {
  awaiting_trail_ = false;
  row_ = std::clamp(row, 0, rows_ - 1);
  column_ = std::clamp(column, 0, columns_ - 1);
  observer_.cursor_moved();
}

void TextConsole::clear() {
  awaiting_trail_ = false;
  fill_cells(cells_, Cell{' ', attribute_, Cell::SINGLE});
  observer_.all_cells_changed();
  place_cursor(0, 0);
}

void TextConsole::scroll(bool up, int lines, uint8_t fill, int top, int left, int bottom,
                         int right) {
  awaiting_trail_ = false;
  top = std::max(top, 0);
  left = std::max(left, 0);
  bottom = std::min(bottom, rows_ - 1);
  right = std::min(right, columns_ - 1);
  if (top > bottom || left > right) return;
  const int height = bottom - top + 1;
  if (lines <= 0 || lines > height) lines = height;

  auto move_row = [&](int from, int to) {
    std::copy(&at(from, left), &at(from, left) + (right - left + 1), &at(to, left));
    observer_.span_moved(from, to, left, right);
  };
  // The order reads each row before it is overwritten: from the top when scrolling up, from the
  // bottom when scrolling down.
  if (up) {
    for (int r = top; r + lines <= bottom; ++r) move_row(r + lines, r);
  } else {
    for (int r = bottom; r - lines >= top; --r) move_row(r - lines, r);
  }
  // In rows 5 to 10, 3 lines up free rows 8 to 10, 3 lines down rows 5 to 7.
  const int first_freed = up ? bottom - lines + 1 : top;
  for (int r = first_freed; r < first_freed + lines; ++r) {
    for (int c = left; c <= right; ++c) {
      at(r, c) = Cell{' ', fill, Cell::SINGLE};
      observer_.cell_changed(r, c);
    }
  }
}

}  // namespace vokri
