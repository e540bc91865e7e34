#include "machine/host/monitor/screen.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace vokri {

namespace {

// ASCII is CP932's own first half: no conversion needed.
char32_t single_character(uint8_t byte, SjisDecoder& sjis) {
  if (byte < 0x80) return byte;
  return sjis.single(byte).value_or(kPlaceholder);
}

// Returns the cells the console's character took (1 or 2).
int read_cell(const Cell* cells, Screen& screen, int row, int column, SjisDecoder& sjis) {
  const Cell& cell = cells[column];
  ScreenCell& out = screen.at(row, column);
  out.attribute = cell.attribute;
  if (cell.part == Cell::SINGLE) {
    out.character = single_character(cell.byte, sjis);
    return 1;
  }
  if (cell.part == Cell::LEAD && column + 1 < screen.columns &&
      cells[column + 1].part == Cell::TRAIL) {
    const Cell& trail = cells[column + 1];
    out.character = sjis.pair(cell.byte, trail.byte).value_or(kPlaceholder);
    screen.at(row, column + 1) = {kContinuation, trail.attribute};
    return 2;
  }
  out.character = kPlaceholder;
  return 1;
}

}  // namespace

void break_covered_halves(Screen& screen, int row, int first, int last) {
  if (first > 0 && screen.at(row, first).character == kContinuation)
    screen.at(row, first - 1).character = kPlaceholder;
  if (last + 1 < screen.columns && screen.at(row, last + 1).character == kContinuation)
    screen.at(row, last + 1).character = kPlaceholder;
}

void read_console_row(const Pc& pc, Screen& screen, int row, SjisDecoder& sjis) {
  const Cell* cells = pc.row_cells(row);
  ScreenCell* out = &screen.at(row, 0);
  const int columns = screen.columns;
  for (int column = 0; column < columns;) {
    // Most cells are ASCII singles, their own characters: one test and one
    // store each.
    const Cell cell = cells[column];
    if ((cell.part | (cell.byte & 0x80)) == 0) {
      if constexpr (std::endian::native == std::endian::little) {
        static_assert(sizeof(ScreenCell) == sizeof(uint64_t));
        const uint64_t packed = cell.byte | uint64_t{cell.attribute} << 32;
        std::memcpy(static_cast<void*>(&out[column]), &packed, sizeof packed);
      } else {
        out[column] = {cell.byte, cell.attribute};
      }
      ++column;
      continue;
    }
    column += read_cell(cells, screen, row, column, sjis);
  }
}

// Cell by cell: the reading that read_console_row is held to.
Screen console_screen(const Pc& pc, SjisDecoder& sjis) {
  Screen screen(pc.rows(), pc.columns());
  for (int row = 0; row < screen.rows; ++row) {
    const Cell* cells = pc.row_cells(row);
    for (int column = 0; column < screen.columns;)
      column += read_cell(cells, screen, row, column, sjis);
  }
  return screen;
}

std::string row_text(const Screen& screen, int row) {
  std::string out;
  for (int column = 0; column < screen.columns; ++column) {
    char32_t c = screen.at(row, column).character;
    if (c == kContinuation) continue;
    out += c == U'\0' ? std::string(" ") : utf8_of(c);
  }
  return out;
}

std::vector<std::string> rows_text(const Screen& screen) {
  std::vector<std::string> rows;
  for (int row = 0; row < screen.rows; ++row) rows.push_back(row_text(screen, row));
  return rows;
}

}  // namespace vokri
