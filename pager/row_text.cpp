/*
 * Turns typed UTF-16 or KS-coded text into pieces that know their width, and writes such pieces to
 * a screen row. The two steps are apart so that a caller can measure the pieces and drop some
 * before it draws. Hangul is put into Shift_JIS form when its piece is made, the form the font is
 * asked for when the piece is painted.
 */
#include "pager/row_text.h"

#include <string>

#include "display/display.h"
#include "font/font.h"
#include "machine/services.h"
#include "text/reading.h"
#include "text/text.h"

namespace vokri {

namespace {

constexpr uint8_t kNormalAttribute = 0x07;
constexpr char16_t kHighSurrogateFirst = 0xD800;
constexpr char16_t kLowSurrogateFirst = 0xDC00;

// Both bytes must be A1h to FEh: B0A1h passes, while a single-byte code such as 0041h fails on its
// zero lead.
bool is_ks_pair(uint16_t code) {
  return (code >> 8) >= 0xA1 && (code >> 8) <= 0xFE && (code & 0xFF) >= 0xA1 &&
         (code & 0xFF) <= 0xFE;
}

RowPiece ks_glyph(uint16_t ks) {
  uint16_t lead = ks >> 8;
  uint16_t trail = ks & 0xFF;
  ks_to_sjis(lead, trail);
  return {static_cast<uint16_t>(lead << 8 | trail), true};
}

RowPiece typed_piece(Services& services, char32_t c) {
  uint16_t sjis = services.dos_code_page_code(c, CodePage::SHIFT_JIS);
  // Shift_JIS goes first, so a character in both code pages becomes console text. A control code
  // is refused here and ends as '?' unless KS has a pair for it.
  if (sjis != 0 && sjis >= 0x20) return {sjis, false};
  uint16_t ks = services.dos_code_page_code(c, CodePage::KS_C_5601);
  if (is_ks_pair(ks)) return ks_glyph(ks);
  return {'?', false};
}

}  // namespace

std::vector<char32_t> code_points(std::u16string_view line) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < line.size(); ++i) {
    char32_t c = line[i];
    bool pair = c >= kHighSurrogateFirst && c < kLowSurrogateFirst && i + 1 < line.size() &&
                line[i + 1] >= kLowSurrogateFirst && line[i + 1] <= 0xDFFF;
    // D83Dh DE00h gives 10000h + F400h + 200h = 1F600h; the ++i steps over the low half.
    if (pair) c = 0x10000 + ((c - kHighSurrogateFirst) << 10) + (line[++i] - kLowSurrogateFirst);
    out.push_back(c);
  }
  return out;
}

std::vector<RowPiece> typed_pieces(Services& services, std::u16string_view line) {
  std::vector<RowPiece> pieces;
  for (char32_t c : code_points(line)) pieces.push_back(typed_piece(services, c));
  return pieces;
}

std::vector<RowPiece> ks_text_pieces(std::string_view text) {
  std::vector<RowPiece> pieces;
  for (size_t i = 0; i < text.size(); ++i) {
    auto byte = static_cast<uint8_t>(text[i]);
    // A lead byte takes the next byte whatever it is; one at the very end has no partner and stays
    // a single byte.
    if (byte >= 0xA1 && i + 1 < text.size()) {
      pieces.push_back(
          ks_glyph(static_cast<uint16_t>(byte << 8 | static_cast<uint8_t>(text[++i]))));
    } else {
      pieces.push_back({byte, false});
    }
  }
  return pieces;
}

int write_pieces(const Pager& pager, int row, int column, int end_column,
                 std::span<const RowPiece> pieces) {
  Services& services = pager.text.services;
  set_cursor(services, static_cast<int16_t>(column), static_cast<int16_t>(row));
  // The bytes between glyphs go to the console together.
  std::string bytes;
  auto send_bytes = [&] {
    if (!bytes.empty()) services.console_write_bytes(bytes);
    bytes.clear();
  };
  for (const RowPiece& piece : pieces) {
    // A wide piece that would cross the end stops the row, even if a narrower one after it would
    // fit.
    if (column + piece.width() > end_column) break;
    if (piece.glyph) {
      // Waiting bytes go out before the glyph, to keep the row's order from left to right.
      send_bytes();
      int slot = glyph_index(pager.text.font, piece.code);
      paint_glyph(display_of(pager.text), static_cast<int16_t>(column), static_cast<int16_t>(row),
                  static_cast<int16_t>(slot));
    } else {
      if (piece.code > 0xFF) bytes.push_back(static_cast<char>(piece.code >> 8));
      bytes.push_back(static_cast<char>(piece.code));
    }
    column += piece.width();
  }
  send_bytes();
  return column;
}

void blank_rows(const Pager& pager, int top, int bottom) {
  int right = pager.text.display.screen_geometry.columns - 1;
  // A scroll by 0 lines makes the BIOS clear the whole window, the last column included.
  pager.text.services.bios_scroll_up(0, kNormalAttribute, static_cast<uint8_t>(top), 0,
                                     static_cast<uint8_t>(bottom), static_cast<uint8_t>(right));
}

}  // namespace vokri
