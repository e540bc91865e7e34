// The screen as a plain value: rows of cells, each a character and the PC
// attribute it is shown in. A double-width character fills its cell and the
// next one, which holds kContinuation. The monitor reads the console into
// it; snapshots write it as text, and the terminal host shows it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "machine/host/common/charset.h"
#include "machine/pc/pc.h"

namespace vokri {

// No code point: a console cell may hold any byte, NUL included.
constexpr char32_t kContinuation = 0x110000;
// Stands where the screen holds something that is no character (half of a
// broken double-byte character, bytes of no character).
constexpr char32_t kPlaceholder = U'\uFFFD';

// Every byte of it a member, all set: rows of cells compare as bytes.
struct ScreenCell {
  char32_t character = U' ';
  uint8_t attribute = 0x07;
  uint8_t unused[3] = {};
  bool operator==(const ScreenCell&) const = default;
};
static_assert(std::has_unique_object_representations_v<ScreenCell>);

// Whether two runs of `count` cells are the same.
inline bool same_cells(const ScreenCell* a, const ScreenCell* b, size_t count) {
  return std::memcmp(a, b, count * sizeof(ScreenCell)) == 0;
}

struct Screen {
  int rows = 0;
  int columns = 0;
  std::vector<ScreenCell> cells;  // row after row

  Screen() = default;
  Screen(int row_count, int column_count)
      : rows(row_count),
        columns(column_count),
        cells(static_cast<size_t>(row_count) * static_cast<size_t>(column_count)) {}
  ScreenCell& at(int row, int column) { return cells[index(row, column)]; }
  const ScreenCell& at(int row, int column) const { return cells[index(row, column)]; }
  bool operator==(const Screen&) const = default;

 private:
  size_t index(int row, int column) const {
    return static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column);
  }
};

// The one rule of writing over cells: a character put over cells `first`
// to `last` of a row breaks a double-width character it covers by half, and
// the other half shows kPlaceholder. A glyph over the console's cells and a
// character put into a terminal's frame both follow it. Inline: a frame
// puts a few hundred characters.
inline void break_covered_halves(Screen& screen, int row, int first, int last) {
  if (first > 0 && screen.at(row, first).character == kContinuation)
    screen.at(row, first - 1).character = kPlaceholder;
  if (last + 1 < screen.columns && screen.at(row, last + 1).character == kContinuation)
    screen.at(row, last + 1).character = kPlaceholder;
}

// The console's cells as characters: a CP932 byte or pair, kPlaceholder for
// half of a broken pair and for bytes of no character; each cell keeps its
// attribute.
Screen console_screen(const Pc& pc, SjisDecoder& sjis);
// One row of it again, into a screen of the PC's size.
void read_console_row(const Pc& pc, Screen& screen, int row, SjisDecoder& sjis);

// One row as UTF-8: a NUL cell is a space like a blank one, a double-width
// character counts once.
std::string row_text(const Screen& screen, int row);
std::vector<std::string> rows_text(const Screen& screen);

}  // namespace vokri
