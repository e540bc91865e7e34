#include "machine/host/monitor/screen.h"

#include <array>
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
  // The column is checked before the next cell is looked at. A lead in the last column, or a trail
  // without its lead, falls through to the placeholder and takes one cell, so reading resumes at
  // the very next one.
  if (cell.part == Cell::LEAD && column + 1 < screen.columns &&
      cells[column + 1].part == Cell::TRAIL) {
    const Cell& trail = cells[column + 1];
    out.character = sjis.pair(cell.byte, trail.byte).value_or(kPlaceholder);
    // Assigning the whole cell also zeroes its unused bytes, which same_cells compares.
    screen.at(row, column + 1) = {kContinuation, trail.attribute};
    return 2;
  }
  out.character = kPlaceholder;
  return 1;
}

}  // namespace

namespace {

// Each byte of three words over eight cells: the top bit of a cell's byte,
// the whole of its part (SINGLE is 0), none of its attribute.
constexpr std::array<uint64_t, 3> non_ascii_masks() {
  std::array<uint64_t, 3> masks{};
  for (int i = 0; i < 24; ++i) {
    const uint64_t byte = i % 3 == 0 ? 0x80 : i % 3 == 2 ? 0xFF : 0;
    masks[static_cast<size_t>(i / 8)] |= byte << (8 * (i % 8));
  }
  return masks;
}

// Whether the eight cells from `cells` are all ASCII singles.
bool eight_ascii(const Cell* cells) {
  static_assert(sizeof(Cell) == 3);
  constexpr std::array<uint64_t, 3> masks = non_ascii_masks();
  uint64_t words[3];
  std::memcpy(words, cells, sizeof words);
  return ((words[0] & masks[0]) | (words[1] & masks[1]) | (words[2] & masks[2])) == 0;
}

// An ASCII single as its screen cell in one store.
void put_ascii(ScreenCell* out, const Cell& cell) {
  static_assert(sizeof(ScreenCell) == sizeof(uint64_t));
  const uint64_t packed = cell.byte | uint64_t{cell.attribute} << 32;
  std::memcpy(static_cast<void*>(out), &packed, sizeof packed);
}

}  // namespace

void read_console_row(const Pc& pc, Screen& screen, int row, SjisDecoder& sjis) {
  const Cell* cells = pc.row_cells(row);
  ScreenCell* out = &screen.at(row, 0);
  const int columns = screen.columns;
  for (int column = 0; column < columns;) {
    // Most cells are ASCII singles, their own characters.
    if constexpr (std::endian::native == std::endian::little) {
      if (column + 8 <= columns && eight_ascii(cells + column)) {
        for (int k = 0; k < 8; ++k) put_ascii(out + column + k, cells[column + k]);
        column += 8;
        continue;
      }
      const Cell& cell = cells[column];
      if ((cell.part | (cell.byte & 0x80)) == 0) {
        put_ascii(out + column, cell);
        ++column;
        continue;
      }
    } else {
      const Cell& cell = cells[column];
      if (cell.part == Cell::SINGLE && cell.byte < 0x80) {
        out[column] = {cell.byte, cell.attribute};
        ++column;
        continue;
      }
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
