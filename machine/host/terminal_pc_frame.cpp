/*
 * Builds the frame in three passes: it notes the cells that recognised glyphs cover, walks the
 * console's cells row by row, and lays the glyphs over the result. The glyphs come last so that
 * console characters can't overwrite them. What has no showable width ends as a placeholder, and
 * widths come from the C library's current locale.
 */
#include "machine/host/terminal_pc_frame.h"

#include <cwchar>

namespace vokri {

namespace {

void put_decoded(TerminalFrame& frame, int row, int column, std::optional<char32_t> c) {
  if (!c) {
    frame.at(row, column).character = kPlaceholder;
    return;
  }
  put_character(frame, row, column, *c, terminal_width(*c));
}

// Returns the cells the console's character took (1 or 2).
int put_console_cell(const Pc& pc, TerminalFrame& frame, int row, int column, SjisDecoder& sjis) {
  const Cell& cell = pc.cell(row, column);
  frame.at(row, column).attribute = cell.attribute;
  if (cell.part == Cell::SINGLE) {
    // A blank with attribute 0x1E gets 0x17: blanks that differ only in foreground or in bit 7
    // compare equal.
    if (cell.byte != ' ') {
      put_decoded(frame, row, column, sjis.single(cell.byte));
    } else {
      // A blank shows no foreground: one less reason to rewrite it.
      frame.at(row, column).attribute = (cell.attribute & 0x70) | 0x07;
    }
    return 1;
  }
  const Cell& next = pc.cell(row, column + 1);
  // Half a character without its partner takes one cell, so the caller looks at the next cell on
  // its own.
  if (cell.part == Cell::TRAIL || column + 1 >= pc.columns() || next.part != Cell::TRAIL) {
    frame.at(row, column).character = kPlaceholder;
    return 1;
  }
  // Lasts only when the character isn't drawn wide: put_character gives the right half of a wide
  // one the left half's attribute.
  frame.at(row, column + 1).attribute = next.attribute;
  auto c = sjis.pair(cell.byte, next.byte);
  int width = c ? terminal_width(*c) : -1;
  if (width == 2) {
    put_character(frame, row, column, *c, 2);
  } else if (width == 1) {
    // The right cell keeps the blank the frame began with, and two cells still count as taken, so
    // the rest of the row stays in its columns.
    put_character(frame, row, column, *c, 1);
  } else {
    frame.at(row, column).character = kPlaceholder;
    frame.at(row, column + 1).character = kPlaceholder;
  }
  return 2;
}

// With cells 16 lines high, row 2, column 3 covers x 24 to 31 and y 32 to 47.
bool pixels_blank(const Pc& pc, int row, int column, uint8_t background) {
  int top = row * pc.cell_height();
  int left = column * 8;
  for (int y = top; y < top + pc.cell_height(); ++y) {
    for (int x = left; x < left + 8; ++x) {
      if (pc.pixel(x, y) != background) return false;
    }
  }
  return true;
}

void put_glyph(TerminalFrame& frame, const RecognisedGlyph& glyph, CharsetDecoder& utf8) {
  if (glyph.column + 1 >= frame.columns || glyph.row >= frame.rows) return;
  auto c = utf8.decode(glyph.character);
  if (c && terminal_width(*c) == 2) {
    put_character(frame, glyph.row, glyph.column, *c, 2);
  } else {
    // Two separate writes, so that a wide character cut by either one also loses its other half.
    put_character(frame, glyph.row, glyph.column, kPlaceholder, 1);
    put_character(frame, glyph.row, glyph.column + 1, kPlaceholder, 1);
  }
}

}  // namespace

int terminal_width(char32_t c) {
  if (is_unsafe_code_point(c)) return -1;
  // wcwidth gives 0 for combining characters, which have no cell of their own; they count as not
  // showable.
  int width = wcwidth(static_cast<wchar_t>(c));
  return width == 1 || width == 2 ? width : -1;
}

TerminalFrame frame_from_pc(const Pc& pc, const std::vector<RecognisedGlyph>& glyphs,
                            SjisDecoder& sjis, CharsetDecoder& utf8) {
  TerminalFrame frame(pc.rows(), pc.columns());
  std::vector<bool> glyph_cell(frame.cells.size(), false);
  for (const RecognisedGlyph& glyph : glyphs) {
    size_t at = static_cast<size_t>(glyph.row) * static_cast<size_t>(frame.columns) +
                static_cast<size_t>(glyph.column);
    if (at + 1 < glyph_cell.size()) glyph_cell[at] = glyph_cell[at + 1] = true;
  }
  for (int row = 0; row < frame.rows; ++row) {
    for (int column = 0; column < frame.columns;) {
      const Cell& cell = pc.cell(row, column);
      size_t at = static_cast<size_t>(row) * static_cast<size_t>(frame.columns) +
                  static_cast<size_t>(column);
      // A glyph's own pixels would make its blank cells look painted over, hence the check of
      // `glyph_cell`. Attribute 0x1F compares the pixels with background 1.
      if (cell.part == Cell::SINGLE && cell.byte == ' ' && !glyph_cell[at] &&
          !pixels_blank(pc, row, column, static_cast<uint8_t>(cell.attribute >> 4 & 0x07))) {
        frame.at(row, column) = {kPlaceholder, cell.attribute};
        ++column;
        continue;
      }
      column += put_console_cell(pc, frame, row, column, sjis);
    }
  }
  for (const RecognisedGlyph& glyph : glyphs) put_glyph(frame, glyph, utf8);
  return frame;
}

}  // namespace vokri
