/*
 * Decodes text rows straight to UTF-8, with or without glyphs laid over them. A row is first kept
 * as one entry per cell, so that a glyph can replace exactly the two it covers, and is joined to a
 * string only at the end. There the empty right half of a wide character adds nothing, so the
 * character appears once.
 */
#include "machine/host/monitor.h"

namespace vokri {

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// One cell's share of the row: a double-byte character's text sits on its
// left cell (width 2), the right cell is empty (width 0).
struct DecodedCell {
  std::string text;
  int width = 1;
};

std::string decode_single(uint8_t byte) {
  if (byte == 0x00 || byte == 0x20) return " ";
  if (byte < 0x80) return std::string(1, static_cast<char>(byte));
  const char one = static_cast<char>(byte);
  // A byte that only begins a pair is an incomplete sequence here; convert_to_utf8 gives no value
  // for it, and the replacement stands in.
  return convert_to_utf8("CP932", std::string_view(&one, 1)).value_or(kReplacement);
}

std::vector<DecodedCell> decode_cells(const Pc& pc, int row) {
  std::vector<DecodedCell> cells(static_cast<size_t>(pc.columns()));
  for (int column = 0; column < pc.columns(); ++column) {
    const Cell& cell = pc.cell(row, column);
    auto& out = cells[static_cast<size_t>(column)];
    if (cell.part == Cell::SINGLE) {
      out.text = decode_single(cell.byte);
    } else if (cell.part == Cell::LEAD && column + 1 < pc.columns() &&
               pc.cell(row, column + 1).part == Cell::TRAIL) {
      const char pair[2] = {static_cast<char>(cell.byte),
                            static_cast<char>(pc.cell(row, column + 1).byte)};
      out = {convert_to_utf8("CP932", std::string_view(pair, 2)).value_or(kReplacement), 2};
      // Stepping the column here makes the loop pass the trail cell: a lead at 4 fills entries 4
      // and 5, and decoding goes on at 6.
      cells[static_cast<size_t>(++column)] = {"", 0};
    } else {
      out.text = kReplacement;
    }
  }
  return cells;
}

std::string join(const std::vector<DecodedCell>& cells) {
  std::string out;
  for (const auto& cell : cells) out += cell.text;
  return out;
}

// A glyph hides the half of a double-byte character it overlaps; the other
// half is left broken.
void cover(std::vector<DecodedCell>& cells, int column, const std::string& character) {
  auto at = [&](int c) -> DecodedCell& { return cells[static_cast<size_t>(c)]; };
  // Width 0 means a wide character began one cell to the left. This must be tested before the
  // glyph's own cells are overwritten below.
  if (at(column).width == 0 && column > 0) at(column - 1) = {kReplacement, 1};
  // A wide character that starts under the glyph's right half loses its left cell: for a glyph at
  // 4, the remainder in 6 becomes a replacement of width 1.
  if (at(column + 1).width == 2 && column + 2 < static_cast<int>(cells.size()))
    at(column + 2) = {kReplacement, 1};
  at(column) = {character.empty() ? kReplacement : character, 2};
  at(column + 1) = {"", 0};
}

}  // namespace

std::string decode_text_row(const Pc& pc, int row) { return join(decode_cells(pc, row)); }

std::vector<std::string> decode_text_rows(const Pc& pc) {
  std::vector<std::string> rows;
  for (int row = 0; row < pc.rows(); ++row) rows.push_back(decode_text_row(pc, row));
  return rows;
}

std::vector<std::string> view_rows(const Pc& pc, const std::vector<RecognisedGlyph>& glyphs) {
  // Kept as cells until all glyphs are placed, so they may come in any row order.
  std::vector<std::vector<DecodedCell>> rows;
  for (int row = 0; row < pc.rows(); ++row) rows.push_back(decode_cells(pc, row));
  for (const auto& glyph : glyphs) {
    if (glyph.row < 0 || glyph.row >= pc.rows() || glyph.column < 0 ||
        glyph.column + 1 >= pc.columns())
      continue;
    cover(rows[static_cast<size_t>(glyph.row)], glyph.column, glyph.character);
  }
  std::vector<std::string> out;
  for (const auto& cells : rows) out.push_back(join(cells));
  return out;
}

}  // namespace vokri
