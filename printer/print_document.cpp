#include <algorithm>

#include "control/system.h"

namespace vokri {

void print_document(System& system, const LineTable& lines, int16_t last_line) {
  const PrinterSequences& strings = printer_sequences[system.settings.printer_kind];
  int16_t bottom_row = static_cast<int16_t>(system.display.screen_geometry.last_row - 1);
  // The Hangul state runs on from each line into the next; line_state is the pager's.
  system.text.hangul_on = 0;
  int16_t last = std::min<int16_t>(last_line, kMaxLines - 1);
  for (int16_t i = 0; i <= last; ++i) {
    printer_puts(system, strings.kanji_out);
    printer_puts(system, "        ");
    scroll_up_line(system, i);
    draw_line(system, bottom_row, lines[static_cast<size_t>(i)]);
    printer_puts(system, "\r\n");
    // The key stays unread: a stop is not a command.
    if (system.services.dos_key_waiting()) break;
  }
  printer_putc(system, 0x0C);
}

}  // namespace vokri
