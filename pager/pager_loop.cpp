#include <algorithm>

#include "control/system.h"

namespace vokri {

namespace {

// R is the bottom screen row; rows 1 to R - 1 are the text area.
struct Page {
  int last_row;
  int last_line;
  bool has_text_rows() const { return last_row >= 2; }
  // One text row (R = 2) still needs a step forward, or paging would stand still.
  int step() const { return std::max(1, last_row - 2); }
  int largest_top() const { return last_line - (last_row - 2); }
};

Page page_of(const System& system) {
  return {system.display.screen_geometry.last_row, system.program.last_line};
}

void line_down(System& system, const Page& page) {
  int16_t& top_line = system.pager.top_line;
  if (top_line + page.last_row - 1 > page.last_line) return;
  top_line = static_cast<int16_t>(top_line + 1);
  scroll_up_line(system, top_line);
  auto b = static_cast<size_t>(top_line + page.last_row - 2);
  system.text.hangul_on = system.pager.line_state[b];
  draw_line(system, static_cast<int16_t>(page.last_row - 1), system.program.line_table[b]);
  system.pager.line_state[b + 1] = system.text.hangul_on;
}

// The state after the line is already recorded: nothing is written back.
void line_up(System& system) {
  int16_t& top_line = system.pager.top_line;
  if (top_line <= 0) return;
  top_line = static_cast<int16_t>(top_line - 1);
  scroll_down_line(system, top_line);
  auto line = static_cast<size_t>(top_line);
  system.text.hangul_on = system.pager.line_state[line];
  draw_line(system, 1, system.program.line_table[line]);
}

bool page_up(System& system, const Page& page) {
  int16_t& top_line = system.pager.top_line;
  if (top_line == 0) return false;
  top_line = static_cast<int16_t>(std::max(0, top_line - page.step()));
  return true;
}

// An empty or short text still redraws its one page, with top_line 0.
bool page_down(System& system, const Page& page) {
  int16_t& top_line = system.pager.top_line;
  if (top_line == page.largest_top()) return false;
  int top = top_line + page.step();
  if (top + page.last_row - 1 > page.last_line) top = std::max(0, page.largest_top());
  top_line = static_cast<int16_t>(top);
  return true;
}

void next_marker_style(System& system) {
  int16_t& style = system.settings.marker_style;
  style = static_cast<int16_t>(style + 1);
  if (style == 3) style = 0;
  set_marker_style(system, style);
}

// Returns whether the page has to be drawn again. Without a text row only
// quit, mode and marker are taken.
bool carry_out(System& system, int16_t command) {
  Page page = page_of(system);
  switch (command) {
    case CMD_QUIT:
      reset_display(system);
      end_program(system, 0);
    case CMD_NEXT_MODE:
      next_text_mode(system);
      return true;
    case CMD_NEXT_MARKER:
      next_marker_style(system);
      return true;
    default:
      break;
  }
  if (!page.has_text_rows()) return false;
  switch (command) {
    case CMD_LINE_DOWN:
      line_down(system, page);
      return false;
    case CMD_LINE_UP:
      line_up(system);
      return false;
    case CMD_PAGE_UP:
      return page_up(system, page);
    case CMD_PAGE_DOWN:
      return page_down(system, page);
    default:
      return false;
  }
}

}  // namespace

void run_pager(System& system) {
  system.pager.top_line = 0;
  bool redraw = true;
  for (;;) {
    if (redraw) redraw_page(system, system.pager.top_line, system.program.line_table);
    redraw = carry_out(system, read_command(system));
  }
}

}  // namespace vokri
