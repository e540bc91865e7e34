// Rows of the pager's own that mix console characters and Hangul glyphs:
// the search prompt and the help.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pager/pager.h"

namespace vokri {

// A console character (a byte below 100h, or a Shift_JIS pair), or a Hangul
// glyph of the font (its code in Shift_JIS form).
struct RowPiece {
  uint16_t code;
  bool glyph;
  int width() const { return glyph || code > 0xFF ? 2 : 1; }
};

// The characters of a typed line; a lone surrogate stays as it is.
std::vector<char32_t> code_points(std::u16string_view line);
// What was typed, through the PC's code pages: a character the console
// can show is console text, a Hangul one a glyph, any other a '?'.
std::vector<RowPiece> typed_pieces(Services& services, std::u16string_view line);
// Text of ASCII and KS C 5601 pairs (EUC form): the pairs become glyphs.
std::vector<RowPiece> ks_text_pieces(std::string_view text);
// The pieces from `column` of `row` on, as far as they fit before
// `end_column`; returns the column after the last one written.
int write_pieces(const Pager& pager, int row, int column, int end_column,
                 std::span<const RowPiece> pieces);
// Blanks row `row` from column `left` to `right` in the normal attribute.
void blank_rows(const Pager& pager, int top, int bottom);

}  // namespace vokri
