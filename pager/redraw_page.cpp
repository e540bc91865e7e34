#include "display/display.h"
#include "pager/pager.h"
#include "text/text.h"

namespace vokri {

void redraw_page(const Pager& pager, int16_t first, Lines line_table) {
  const Text& text = pager.text;
  int last_row = text.display.screen_geometry.last_row;
  int last_line = pager.last_line;
  auto& line_state = pager.records.line_state;
  draw_frame(display_of(text), pager.last_line, pager.display_name);
  show_line_number(text.services, first);
  set_hangul_on(text, line_state[static_cast<size_t>(first)]);
  // With first within the top-line bounds this is "i <= last_line" as well,
  // and it keeps a first beyond them from reading past the text.
  for (int i = 0; i <= last_row - 2 && first + i <= last_line; ++i) {
    auto line = static_cast<size_t>(first + i);
    draw_line(text, static_cast<int16_t>(i + 1), line_table[line]);
    line_state[line + 1] = text.records.hangul_on;
  }
}

}  // namespace vokri
