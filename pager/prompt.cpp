/*
 * Runs the screen's bottom row, which holds a search line being typed, a message or the function
 * key labels. Each of them blanks the row first and then draws over it. Reading a search redraws
 * the prompt after every edit and leaves the row as it is on return, so the caller puts the labels
 * back. The message on show is also kept in the pager's records until the labels return.
 */
#include "display/display.h"
#include "machine/services.h"
#include "pager/pager.h"
#include "pager/row_text.h"

namespace vokri {

namespace {

int bottom_row(const Pager& pager) { return pager.text.display.screen_geometry.last_row; }

// The last column stays empty: a character there would scroll the screen.
int row_end(const Pager& pager) { return pager.text.display.screen_geometry.columns - 1; }

// The prompt and as much of the end of the line as fits after it.
void echo(const Pager& pager, char prompt, std::u16string_view line) {
  std::vector<RowPiece> pieces = typed_pieces(pager.text.services, line);
  int room = row_end(pager) - 1;
  size_t first = pieces.size();
  // Counts back from the end, so the newest characters stay in view: 80 columns leave room for 78,
  // the last 39 of 40 double-width glyphs.
  for (int width = 0; first > 0 && width + pieces[first - 1].width() <= room; --first)
    width += pieces[first - 1].width();
  int row = bottom_row(pager);
  blank_rows(pager, row, row);
  RowPiece prompt_piece{static_cast<uint8_t>(prompt), false};
  int column = write_pieces(pager, row, 0, row_end(pager), {&prompt_piece, 1});
  write_pieces(pager, row, column, row_end(pager),
               std::span<const RowPiece>(pieces).subspan(first));
}

}  // namespace

std::optional<std::u16string> read_search_text(const Pager& pager, char prompt) {
  std::u16string line;
  echo(pager, prompt, line);
  for (;;) {
    switch (pager.text.services.dos_line_input(line, kMaxSearchUnits)) {
      case LINE_ENTERED:
        // An empty line is returned too, distinct from the nullopt of a cancel: search() then
        // takes the last text again.
        return line;
      case LINE_CANCELLED:
        return std::nullopt;
      case LINE_EDITED:
        echo(pager, prompt, line);
        break;
      case LINE_NEW_SCREEN:
        take_new_screen(pager);
        echo(pager, prompt, line);
        break;
      case LINE_UNCHANGED:
        break;
    }
  }
}

void show_message(const Pager& pager, std::string_view message) {
  // Copied first, so `message` may even be a view of the kept message replaced below.
  std::string kept(message);
  int row = bottom_row(pager);
  blank_rows(pager, row, row);
  std::vector<RowPiece> pieces = ks_text_pieces(kept);
  write_pieces(pager, row, 0, row_end(pager), pieces);
  pager.records.message = std::move(kept);
}

void give_back_labels(const Pager& pager) {
  int row = bottom_row(pager);
  blank_rows(pager, row, row);
  draw_fkey_labels(display_of(pager.text));
  pager.records.message.clear();
}

}  // namespace vokri
