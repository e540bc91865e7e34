/*
 * Paints a fixed table of keys over the text rows in three columns, then waits for a key. Row 0
 * and the bottom row stay as they are, and nothing here puts the text back: the pager loop draws
 * the page again once show_help returns.
 */
#include <array>
#include <string_view>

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

constexpr std::array<HelpLine, 16> kHelp{{
    {"Keys", "", "\xc5\xb0"},
    {"PgDn Right", "next page", "\xb4\xd9\xc0\xbd \xc2\xca"},
    {"PgUp Left", "previous page", "\xc0\xcc\xc0\xfc \xc2\xca"},
    {"Down", "one line down", "\xc7\xd1 \xc1\xd9 \xbe\xc6\xb7\xa1\xb7\xce"},
    {"Up", "one line up", "\xc7\xd1 \xc1\xd9 \xc0\xa7\xb7\xce"},
    {"Home g", "first page", "\xc3\xb9 \xc2\xca"},
    {"End G", "last page", "\xb8\xb6\xc1\xf6\xb8\xb7 \xc2\xca"},
    {"number g", "that line", "\xb1\xd7 \xc1\xd9\xb7\xce"},
    {"/text Enter", "search forward", "\xbe\xc6\xb7\xa1\xb7\xce \xc3\xa3\xb1\xe2"},
    {"?text Enter", "search backward", "\xc0\xa7\xb7\xce \xc3\xa3\xb1\xe2"},
    {"n  N", "next, previous match",
     "\xb4\xd9\xc0\xbd \xc3\xa3\xb1\xe2, \xc0\xcc\xc0\xfc \xc3\xa3\xb1\xe2"},
    {"F1 T", "text mode", "\xb9\xae\xbc\xad \xb9\xe6\xbd\xc4 \xb9\xd9\xb2\xd9\xb1\xe2"},
    {"F2", "marker style", "\xc7\xa5\xbd\xc3 \xb1\xe2\xc8\xa3 \xb9\xd9\xb2\xd9\xb1\xe2"},
    {"h F9", "this help", "\xb5\xb5\xbf\xf2\xb8\xbb"},
    {"Esc F10", "quit", "\xb3\xa1\xb3\xbb\xb1\xe2"},
    {"Any key", "back to the text",
     "\xbe\xc6\xb9\xab \xc5\xb0\xb3\xaa \xb4\xa9\xb8\xa3\xb8\xe9 "
     "\xba\xbb\xb9\xae\xc0\xb8\xb7\xce \xb5\xb9\xbe\xc6\xb0\xa9\xb4\xcf\xb4\xd9"},
}};

constexpr int kKeysColumn = 2;
// Texts are cut only at the right edge of the screen, so an English entry must stay within 38 - 16
// = 22 columns, or the Korean is painted over its end.
constexpr int kEnglishColumn = 16;
constexpr int kKoreanColumn = 38;

void write_text(const Pager& pager, int row, int column, std::string_view text) {
  int end = pager.text.display.screen_geometry.columns - 1;
  std::vector<RowPiece> pieces = ks_text_pieces(text);
  write_pieces(pager, row, column, end, pieces);
}

void draw_help(const Pager& pager) {
  int last_text_row = pager.text.display.screen_geometry.last_row - 1;
  blank_rows(pager, 1, last_text_row);
  // Entries 0 to 14 go to rows 1 to 15, entry 15 to row 17. A low screen loses entries from the
  // end: with bottom row 17 the text area ends at row 16 and the last entry is left out.
  for (size_t i = 0; i < kHelp.size(); ++i) {
    // One blank row before the last line, when the screen has room.
    int row = static_cast<int>(i) + 1 + (i + 1 == kHelp.size() ? 1 : 0);
    if (row > last_text_row) break;
    write_text(pager, row, kKeysColumn, kHelp[i].keys);
    write_text(pager, row, kEnglishColumn, kHelp[i].english);
    write_text(pager, row, kKoreanColumn, kHelp[i].korean);
  }
}

}  // namespace

// The key that ends the help is used up here and isn't carried out as a command.
void show_help(const Pager& pager) {
  Services& services = pager.text.services;
  draw_help(pager);
  // Any key, an extended one whole.
  if (services.dos_flush_read_key() == 0x00) services.dos_read_key();
}

}  // namespace vokri
