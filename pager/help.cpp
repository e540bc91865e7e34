#include <array>
#include <string_view>

#include "machine/hardware.h"
#include "machine/services.h"
#include "pager/pager.h"
#include "pager/row_text.h"

namespace vokri {

namespace {

// Keys, what they do, and the same in Korean (KS C 5601, EUC form: the
// console can't show Hangul, so those words are painted as glyphs).
struct HelpLine {
  std::string_view keys;
  std::string_view english;
  std::string_view korean;
};

constexpr std::array<HelpLine, 17> kHelp{{
    {"Keys", "", "\xc5\xb0"},
    {"PgDn Right Space ^F", "next page", "\xb4\xd9\xc0\xbd \xc2\xca"},
    {"PgUp Left b ^B", "previous page", "\xc0\xcc\xc0\xfc \xc2\xca"},
    {"Down", "one line down", "\xc7\xd1 \xc1\xd9 \xbe\xc6\xb7\xa1\xb7\xce"},
    {"Up", "one line up", "\xc7\xd1 \xc1\xd9 \xc0\xa7\xb7\xce"},
    {"Home g", "first page", "\xc3\xb9 \xc2\xca"},
    {"End G", "last page", "\xb8\xb6\xc1\xf6\xb8\xb7 \xc2\xca"},
    {"number g", "that line", "\xb1\xd7 \xc1\xd9\xb7\xce"},
    {"/text Enter", "search forward", "\xbe\xc6\xb7\xa1\xb7\xce \xc3\xa3\xb1\xe2"},
    {"?text Enter", "search backward", "\xc0\xa7\xb7\xce \xc3\xa3\xb1\xe2"},
    {"n  N", "next, previous match", "\xb4\xd9\xc0\xbd, \xc0\xcc\xc0\xfc \xc3\xa3\xb1\xe2"},
    {"F1 T", "text mode", "\xb9\xae\xbc\xad \xb9\xe6\xbd\xc4 \xb9\xd9\xb2\xd9\xb1\xe2"},
    {"F2", "marker style", "\xc7\xa5\xbd\xc3 \xb1\xe2\xc8\xa3 \xb9\xd9\xb2\xd9\xb1\xe2"},
    {"h F9", "this help", "\xb5\xb5\xbf\xf2\xb8\xbb"},
    {"^L", "redraw the screen", "\xc8\xad\xb8\xe9 \xb4\xd9\xbd\xc3 \xb1\xd7\xb8\xae\xb1\xe2"},
    {"q Q Esc F10", "quit", "\xb3\xa1\xb3\xbb\xb1\xe2"},
    {"Any key", "back to the text",
     "\xbe\xc6\xb9\xab \xc5\xb0\xb3\xaa \xb4\xa9\xb8\xa3\xb8\xe9 "
     "\xba\xbb\xb9\xae\xc0\xb8\xb7\xce \xb5\xb9\xbe\xc6\xb0\xa9\xb4\xcf\xb4\xd9"},
}};

constexpr int kKeysColumn = 2;
constexpr int kEnglishColumn = 22;
constexpr int kKoreanColumn = 43;

// The last column stays empty: a character there would scroll the screen.
int row_end(const Pager& pager) { return pager.text.display.screen_geometry.columns - 1; }

int width_of(const std::vector<RowPiece>& pieces) {
  int width = 0;
  for (const RowPiece& piece : pieces) width += piece.width();
  return width;
}

// A narrow screen puts the Korean under the English, on a row of its own.
bool korean_fits_beside(const Pager& pager, const HelpLine& line) {
  return kKoreanColumn + width_of(ks_text_pieces(line.korean)) <= row_end(pager);
}

int rows_of(const Pager& pager, const HelpLine& line) {
  return korean_fits_beside(pager, line) ? 1 : 2;
}

void write_text(const Pager& pager, int row, int column, std::string_view text) {
  std::vector<RowPiece> pieces = ks_text_pieces(text);
  write_pieces(pager, row, column, row_end(pager), pieces);
}

void draw_help(const Pager& pager) {
  int last_text_row = pager.text.display.screen_geometry.last_row - 1;
  blank_rows(pager, 1, last_text_row);
  int needed = 0;
  for (const HelpLine& line : kHelp) needed += rows_of(pager, line);
  // One blank row before the last line, when the screen has room.
  bool gap = needed + 1 <= last_text_row;
  int row = 1;
  for (size_t i = 0; i < kHelp.size(); ++i) {
    const HelpLine& line = kHelp[i];
    if (gap && i + 1 == kHelp.size()) ++row;
    if (row > last_text_row) break;
    write_text(pager, row, kKeysColumn, line.keys);
    write_text(pager, row, kEnglishColumn, line.english);
    bool beside = korean_fits_beside(pager, line);
    if (!beside && row + 1 > last_text_row) break;
    write_text(pager, beside ? row : row + 1, beside ? kKoreanColumn : kEnglishColumn, line.korean);
    row += beside ? 1 : 2;
  }
}

}  // namespace

void show_help(const Pager& pager) {
  Services& services = pager.text.services;
  // Any key, an extended one whole; a new screen shows the help again.
  for (;;) {
    draw_help(pager);
    if (services.dos_flush_read_key() != 0x00) return;
    if (services.dos_read_key() != hw::SCAN_NEW_SCREEN) return;
    take_new_screen(pager);
  }
}

}  // namespace vokri
