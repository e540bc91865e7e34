// The monitor's pixels as the glyphs' dots: what the glyph recognition
// compares with the font, and which cells show anything at all.
#pragma once

#include <cstdint>
#include <vector>

#include "font/font.h"
#include "machine/pc/pc.h"

namespace vokri {

// A row of pairs read from scan line `top`, told once for all of them, a
// bit per column (bit c % 64 of word c / 64): the pairs with a dot in their
// two columns; those with a blank reverse-video cell under them and a dot
// in their reverse-video dots, where elsewhere those dots are blank or the
// plain ones; and the pairs in either, where every other pair reads as no
// glyph unread (so does the last column, which starts no pair). And the
// cell rows its lines cross.
struct PairRow {
  int top = 0;
  int first_row = 0, last_row = -1;
  std::vector<uint64_t> dotted;
  std::vector<uint64_t> reversed;
  std::vector<uint64_t> shown;
  std::vector<uint64_t> work;  // pair_row's own, per cell row it crosses

  static bool bit(const std::vector<uint64_t>& bits, int column) {
    return bits[static_cast<size_t>(column) / 64] >> (column % 64) & 1;
  }
  bool blank(int column) const { return !bit(shown, column); }
};

// Whether the cell's pixels show anything besides its background colour.
bool cell_inked(const Pc& pc, int row, int column);

// The monitor as glyph dots, eight pixels a byte, filled as it is read: a
// glyph dot is a pixel in colour 0Fh on VGA (text is drawn in the
// attribute's colours), any lit pixel on the palmtop. A glyph in reverse
// video is read apart: its dots are the black pixels of blank cells of
// another background.
struct DotScreen {
  int byte_columns = 0;
  int height = 0;
  std::vector<uint8_t> bytes;
  // A blank reverse-video cell's black pixels as its dots, held only where
  // reversed_cells marks such a cell: elsewhere its bytes are left as they
  // were (the cell's reverse-video dots are its plain ones), so the other
  // cells' reading writes only `bytes`. Read it through reverse_pair_at.
  std::vector<uint8_t> reverse_bytes;
  // Per cell (row * byte_columns + column), whether it was read as a blank
  // reverse-video cell. Moves of cells take it along with the dots.
  std::vector<uint8_t> reversed_cells;
  int cell_height = 16;

  DotScreen() = default;
  explicit DotScreen(const Pc& pc);
  // Reads the dots of the cells `columns` (ascending) of `row`, and sets
  // inked[c] of each to whether it shows anything besides its background
  // (cell_inked).
  void read_cells(const Pc& pc, int row, const std::vector<int>& columns, uint8_t* inked);
  // 16 scan lines of two bytes from `top`, as a glyph's rows (lines past
  // the screen blank).
  Glyph pair_at(int column, int top) const { return pair_in(bytes, column, top); }
  // The same with each blank reverse-video cell's own dots.
  Glyph reverse_pair_at(int column, int top) const;
  void pair_row(int top, PairRow& row) const;

 private:
  Glyph pair_in(const std::vector<uint8_t>& dots, int column, int top) const;

  // Per scan line of the span being read: its four plane bytes an offset
  // as video memory holds them (copied where they wrap, padded to whole
  // groups of cells); and a group's own lines of dots, then of
  // reverse-video dots, where the span has gaps or ends within a group.
  std::vector<const uint8_t*> line_words_;
  std::vector<uint8_t> offsets_;
  std::vector<uint8_t> group_lines_;
  int rows_ = 0;
};

}  // namespace vokri
