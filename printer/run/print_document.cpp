#include "printer/run/print_document.h"

#include "display/display.h"
#include "machine/services.h"
#include "printer/printer.h"
#include "text/text.h"

namespace vokri {

void print_document(const Text& text, const RowTable& line_table) {
  Services& services = text.services;
  const PrinterSequences& strings = printer_sequences[text.settings.printer_kind];
  int16_t bottom_row = static_cast<int16_t>(text.display.screen_geometry.last_row - 1);
  // The Hangul state runs on from each row into the next, as the rows were cut.
  set_hangul_on(text, 0);
  // Rows are cut as the run reaches them.
  for (int32_t i = 0; cut_through_row(text, i); ++i) {
    printer_puts(services, strings.kanji_out);
    printer_puts(services, "        ");
    scroll_up_line(display_of(text), i);
    draw_line(text, bottom_row, row_text(line_table, i));
    printer_puts(services, "\r\n");
    // The key stays unread: a stop is not a command.
    if (services.dos_key_waiting()) break;
  }
  printer_putc(services, 0x0C);
}

}  // namespace vokri
