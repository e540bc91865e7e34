// The monitor's pixels as the glyphs' dots: what the glyph recognition
// compares with the font, and which cells show anything at all.
#pragma once

#include <cstdint>
#include <vector>

#include "font/font.h"
#include "machine/pc/pc.h"

namespace vokri {

// A row of pairs read from scan line `top`, told once for all of them: per
// column, whether it has a dot in the pair's lines, whether a blank
// reverse-video cell lies under it there, and whether the pair from it
// has neither in its two columns (it reads as no glyph; so does the last
// column, which starts no pair).
struct PairRow {
  int top = 0;
  std::vector<uint8_t> dotted;
  std::vector<uint8_t> reversed;
  std::vector<uint8_t> blank;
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
  // The same with a blank reverse-video cell's black pixels as its dots.
  std::vector<uint8_t> reverse_bytes;
  // Per cell (row * byte_columns + column), whether it was read as a blank
  // reverse-video cell: elsewhere the two sets of dots are the same. Moves
  // of cells take it along with the dots.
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
  Glyph reverse_pair_at(int column, int top) const { return pair_in(reverse_bytes, column, top); }
  // The pairs from scan line `top`: their reverse-video dots differ from
  // their plain ones only where a column's `reversed` is set.
  void pair_row(int top, PairRow& row) const;

 private:
  Glyph pair_in(const std::vector<uint8_t>& dots, int column, int top) const;

  // Per column of the span being read (padded): each scan line's four
  // plane bytes as video memory holds them (copied where they wrap), the
  // lines' dots where the span has gaps, and the plane bytes of all its
  // lines ANDed and ORed.
  std::vector<const uint8_t*> line_words_;
  std::vector<uint8_t> offsets_;
  std::vector<uint8_t> line_dots_;
  std::vector<uint8_t> all_;
  std::vector<uint8_t> any_;
  std::vector<size_t> reversed_;  // the span's blank cells in reverse video
  int rows_ = 0;
};

}  // namespace vokri
