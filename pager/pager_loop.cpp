#include <algorithm>

#include "display/display.h"
#include "machine/services.h"
#include "pager/pager.h"
#include "text/text.h"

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

Page page_of(const Pager& pager) {
  return {pager.text.display.screen_geometry.last_row, pager.last_line};
}

void line_down(const Pager& pager, const Page& page) {
  int16_t& top_line = pager.records.top_line;
  if (top_line + page.last_row - 1 > page.last_line) return;
  top_line = static_cast<int16_t>(top_line + 1);
  scroll_up_line(display_of(pager.text), top_line);
  auto b = static_cast<size_t>(top_line + page.last_row - 2);
  set_hangul_on(pager.text, pager.records.line_state[b]);
  draw_line(pager.text, static_cast<int16_t>(page.last_row - 1), pager.line_table[b]);
  pager.records.line_state[b + 1] = pager.text.records.hangul_on;
}

// The state after the line is already recorded: nothing is written back.
void line_up(const Pager& pager) {
  int16_t& top_line = pager.records.top_line;
  if (top_line <= 0) return;
  top_line = static_cast<int16_t>(top_line - 1);
  scroll_down_line(display_of(pager.text), top_line);
  auto line = static_cast<size_t>(top_line);
  set_hangul_on(pager.text, pager.records.line_state[line]);
  draw_line(pager.text, 1, pager.line_table[line]);
}

bool page_up(const Pager& pager, const Page& page) {
  int16_t& top_line = pager.records.top_line;
  if (top_line == 0) return false;
  top_line = static_cast<int16_t>(std::max(0, top_line - page.step()));
  return true;
}

// An empty or short text still redraws its one page, with top_line 0.
bool page_down(const Pager& pager, const Page& page) {
  int16_t& top_line = pager.records.top_line;
  if (top_line == page.largest_top()) return false;
  int top = top_line + page.step();
  if (top + page.last_row - 1 > page.last_line) top = std::max(0, page.largest_top());
  top_line = static_cast<int16_t>(top);
  return true;
}

// Returns whether the page has to be drawn again. Without a text row only
// quit, mode and marker are taken.
bool carry_out(const Pager& pager, int16_t command) {
  Page page = page_of(pager);
  switch (command) {
    case CMD_QUIT:
      reset_display(display_of(pager.text));
      end_program(pager.text.services, 0);
    case CMD_NEXT_MODE:
      next_text_mode(pager.text);
      return true;
    case CMD_NEXT_MARKER:
      next_marker_style(pager.text);
      return true;
    default:
      break;
  }
  if (!page.has_text_rows()) return false;
  switch (command) {
    case CMD_LINE_DOWN:
      line_down(pager, page);
      return false;
    case CMD_LINE_UP:
      line_up(pager);
      return false;
    case CMD_PAGE_UP:
      return page_up(pager, page);
    case CMD_PAGE_DOWN:
      return page_down(pager, page);
    default:
      return false;
  }
}

}  // namespace

void run_pager(const Pager& pager) {
  pager.records.top_line = 0;
  bool redraw = true;
  for (;;) {
    if (redraw) redraw_page(pager, pager.records.top_line, pager.line_table);
    redraw = carry_out(pager, read_command(pager));
  }
}

}  // namespace vokri
