#include "display/display.h"
#include "pager/pager.h"
#include "text/text.h"

namespace vokri {

void redraw_page(const Pager& pager, int32_t first, const RowTable& line_table) {
  const Text& text = pager.text;
  int last_row = text.display.screen_geometry.last_row;
  // The page's rows and the one after it, whose state the page leaves, as
  // far as a stream has come.
  cut_ready_through_row(text, first + last_row - 1);
  int32_t last = last_line(line_table);
  // The end's rows are shown before the cut has counted them: the count is
  // the cut's so far, the position unknown.
  const int32_t counted = last_cut_line(line_table);
  set_line_count(text.display, counted, !line_table.cut_done);
  draw_frame(display_of(text), counted, pager.display_name);
  show_line_number(display_of(text), line_table.tail ? kUnknownLine : first);
  if (first < 0 || first > last) return;
  mark_matches(pager, first, first + last_row - 2);
  set_hangul_on(text, line_state(line_table, first));
  for (int32_t i = 0; i <= last_row - 2 && first + i <= last; ++i) {
    draw_line(text, static_cast<int16_t>(i + 1), row_text(line_table, first + i));
  }
}

}  // namespace vokri
