#include "display/display.h"
#include "pager/pager.h"
#include "text/text.h"

namespace vokri {

void redraw_page(const Pager& pager, int32_t first, const RowTable& line_table) {
  const Text& text = pager.text;
  int last_row = text.display.screen_geometry.last_row;
  // The page's rows and the one after it, whose state the page leaves.
  cut_through_row(text, first + last_row - 1);
  int32_t last = last_line(line_table);
  set_line_count(text.display, last, !line_table.cut_done);
  draw_frame(display_of(text), last, pager.display_name);
  show_line_number(display_of(text), first);
  if (first < 0 || first > last) return;
  mark_matches(pager, first, first + last_row - 2);
  set_hangul_on(text, line_state(line_table, first));
  for (int32_t i = 0; i <= last_row - 2 && first + i <= last; ++i) {
    draw_line(text, static_cast<int16_t>(i + 1), row_text(line_table, first + i));
  }
}

}  // namespace vokri
