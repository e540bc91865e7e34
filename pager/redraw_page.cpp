#include "control/system.h"

namespace vokri {

void redraw_page(System& system, int16_t first, const LineTable& line_table) {
  int last_row = system.display.screen_geometry.last_row;
  int last_line = system.program.last_line;
  auto& line_state = system.pager.line_state;
  draw_frame(system);
  show_line_number(system, first);
  system.text.hangul_on = line_state[static_cast<size_t>(first)];
  // With first within the top-line bounds this is "i <= last_line" as well,
  // and it keeps a first beyond them from reading past the text.
  for (int i = 0; i <= last_row - 2 && first + i <= last_line; ++i) {
    auto line = static_cast<size_t>(first + i);
    draw_line(system, static_cast<int16_t>(i + 1), line_table[line]);
    line_state[line + 1] = system.text.hangul_on;
  }
}

}  // namespace vokri
