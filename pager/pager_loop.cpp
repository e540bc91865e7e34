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
  int32_t last_line;
  bool has_text_rows() const { return last_row >= 2; }
  // One text row (R = 2) still needs a step forward, or paging would stand still.
  int step() const { return std::max(1, last_row - 2); }
  int32_t largest_top() const { return last_line - (last_row - 2); }
};

const RowTable& rows_of(const Pager& pager) { return pager.text.records.line_table; }

// The rows a move from the top line can reach are cut first: a page down
// and the page after it, as far as a stream has come (a move goes as far
// as the text is known, and never waits for a producer).
Page page_of(const Pager& pager) {
  int last_row = pager.text.display.screen_geometry.last_row;
  cut_ready_through_row(pager.text, pager.records.top_line + 2 * last_row);
  return {last_row, last_line(rows_of(pager))};
}

// The status line's number for the top row: unknown on the end's rows.
int32_t shown_number(const Pager& pager) {
  return rows_of(pager).tail ? kUnknownLine : pager.records.top_line;
}

// Above the first of the end's rows: more of them from further back, or
// the cut's rows when none can be sure. Joins the cut's rows once it knows
// where they begin.
void reach_back(const Pager& pager, int32_t rows) {
  if (!rows_of(pager).tail || pager.records.top_line >= rows) return;
  const int32_t gained = extend_tail(pager.text, rows);
  if (gained == 0) {
    leave_tail(pager);
    return;
  }
  pager.records.top_line += gained;
  if (tail_placed(pager.text)) {
    pager.records.top_line = join_tail(pager.text, pager.records.top_line);
  }
}

// Composes row `line` on screen row `row` from the state it starts with.
void draw_row(const Pager& pager, int16_t row, int32_t line) {
  mark_matches(pager, line, line);
  set_hangul_on(pager.text, line_state(rows_of(pager), line));
  draw_line(pager.text, row, row_text(rows_of(pager), line));
}

void line_down(const Pager& pager, const Page& page) {
  int32_t& top_line = pager.records.top_line;
  if (top_line + page.last_row - 1 > page.last_line) return;
  ++top_line;
  scroll_up_line(display_of(pager.text), shown_number(pager));
  draw_row(pager, static_cast<int16_t>(page.last_row - 1), top_line + page.last_row - 2);
}

// Returns whether the page has to be drawn again: the rows shown changed.
bool line_up(const Pager& pager) {
  const bool tail = rows_of(pager).tail != nullptr;
  reach_back(pager, 1);
  int32_t& top_line = pager.records.top_line;
  // The cut's rows took over: their numbers are known now.
  if (tail && !rows_of(pager).tail) {
    top_line = std::max(0, top_line - 1);
    return true;
  }
  if (top_line <= 0) return false;
  --top_line;
  scroll_down_line(display_of(pager.text), shown_number(pager));
  draw_row(pager, 1, top_line);
  return false;
}

bool page_up(const Pager& pager, const Page& page) {
  const bool tail = rows_of(pager).tail != nullptr;
  reach_back(pager, page.step());
  int32_t& top_line = pager.records.top_line;
  if (tail && !rows_of(pager).tail && top_line == 0) return true;
  if (top_line == 0) return false;
  top_line = std::max(0, top_line - page.step());
  return true;
}

// An empty or short text still redraws its one page, with top_line 0.
bool page_down(const Pager& pager, const Page& page) {
  int32_t& top_line = pager.records.top_line;
  // A search may have put the top past the last full page: that is the end too.
  int32_t largest = page.largest_top();
  if (top_line == largest || (largest >= 0 && top_line > largest)) return false;
  int32_t top = top_line + page.step();
  if (top + page.last_row - 1 > page.last_line) top = std::max(0, page.largest_top());
  top_line = top;
  return true;
}

// A new mode, marker style or width cuts the rows again; the top row is
// the one that holds the byte that was at the top, as far as the page
// bounds allow.
void cut_again(const Pager& pager) {
  RowTable& rows = pager.text.records.line_table;
  std::size_t top_byte = row_offset(rows, pager.records.top_line);
  std::unique_ptr<TailRows> tail = std::move(rows.tail);
  start_rows(pager.text, rows.store);
  if (tail) {
    // The end's rows cut again on their own, where they can be sure.
    rows.tail = std::move(tail);
    const int last_row = pager.text.display.screen_geometry.last_row;
    if (recut_tail(pager.text, top_byte, last_row - 1)) {
      cut_ready_through_offset(pager.text, kFirstCutBytes);
      pager.records.top_line = row_holding(rows, top_byte);
      pager.records.top_line =
          std::max(0, std::min(pager.records.top_line, page_of(pager).largest_top()));
      return;
    }
    top_byte = place_in_text(pager, top_byte);
  }
  cut_through_offset(pager.text, top_byte);
  cut_ready_through_offset(pager.text, kFirstCutBytes);
  // The page's bounds are cut from the new top.
  pager.records.top_line = row_holding(rows, top_byte);
  pager.records.top_line =
      std::max(0, std::min(pager.records.top_line, page_of(pager).largest_top()));
}

// The page, and the message the bottom row had.
void draw_page(const Pager& pager) {
  redraw_page(pager, pager.records.top_line, rows_of(pager));
  if (!pager.records.message.empty()) show_message(pager, pager.records.message);
}

// One step of the cut while a key is awaited; the status line's count
// follows it now and then, whenever it has caught up with a stream that is
// still coming, and once the text is cut whole.
bool cut_while_waiting(const Pager& pager, int steps, int32_t& counted) {
  constexpr int kStepsBetweenCounts = 64;
  bool more = cut_step(pager.text);
  bool joined = false;
  if (rows_of(pager).tail) {
    if (tail_placed(pager.text)) {
      pager.records.top_line = join_tail(pager.text, pager.records.top_line);
      more = !rows_of(pager).cut_done;
      joined = true;
    } else if (!more) {
      // The text ended before them (a Ctrl-Z, a file cut short): its end is elsewhere.
      pager.text.records.line_table.tail.reset();
      pager.records.top_line = std::max(0, page_of(pager).largest_top());
      draw_page(pager);
      return false;
    }
  }
  const int32_t last = last_cut_line(rows_of(pager));
  const bool caught_up = rows_of(pager).cut_awaits_text && last != counted;
  if (joined || !more || caught_up || steps % kStepsBetweenCounts == 0) {
    counted = last;
    set_line_count(pager.text.display, last, more);
    redraw_status_line(display_of(pager.text), last, shown_number(pager), pager.display_name);
  }
  return more;
}

// Returns whether the page has to be drawn again. Without a text row only
// quit, mode and marker are taken.
bool carry_out(const Pager& pager, int16_t command) {
  // Nothing is cut for a quit: a stream still coming is not waited for.
  if (command == CMD_QUIT) {
    reset_display(display_of(pager.text));
    end_program(pager.text.services, 0);
  }
  Page page = page_of(pager);
  switch (command) {
    case CMD_NEXT_MODE:
      next_text_mode(pager.text);
      // The match read as it did under the old setting.
      clear_highlight(pager.text);
      cut_again(pager);
      return true;
    case CMD_NEXT_MARKER:
      next_marker_style(pager.text);
      clear_highlight(pager.text);
      cut_again(pager);
      return true;
    case CMD_HELP:
      show_help(pager);
      return true;
    case CMD_NEW_SCREEN:
      take_new_screen(pager);
      return false;
    default:
      break;
  }
  if (!page.has_text_rows()) return false;
  switch (command) {
    case CMD_LINE_DOWN:
      line_down(pager, page);
      return false;
    case CMD_LINE_UP:
      return line_up(pager);
    case CMD_PAGE_UP:
      return page_up(pager, page);
    case CMD_PAGE_DOWN:
      return page_down(pager, page);
    case CMD_FIRST_PAGE:
    case CMD_LAST_PAGE:
      return go_to_place(pager, command);
    case CMD_SEARCH_FORWARD:
    case CMD_SEARCH_BACKWARD:
    case CMD_SEARCH_NEXT:
    case CMD_SEARCH_PREVIOUS:
      search(pager, command);
      return false;
    default:
      return false;
  }
}

}  // namespace

// The ring keeps the row option "go" added.
void take_new_screen(const Pager& pager) {
  ScreenGeometry& geometry = pager.text.display.screen_geometry;
  ScreenGeometry widened = geometry;
  widen_ring(widened);
  bool went = geometry.ring_size == widened.ring_size;
  probe_screen(display_of(pager.text));
  if (went) widen_ring(geometry);
  reset_display(display_of(pager.text));
  cut_again(pager);
  draw_page(pager);
}

void run_pager(const Pager& pager) {
  pager.records.top_line = 0;
  bool redraw = true;
  for (;;) {
    if (redraw) redraw_page(pager, pager.records.top_line, rows_of(pager));
    // The rest of the text is cut while the keyboard is idle.
    if (!rows_of(pager).cut_done) {
      pager.text.services.set_key_wait_work(
          [&pager, steps = 0, counted = last_cut_line(rows_of(pager))]() mutable {
            return cut_while_waiting(pager, ++steps, counted);
          });
    }
    int16_t command = read_command(pager);
    // A message on the bottom row stays until the next key; a new screen
    // is no key.
    if (!pager.records.message.empty() && command != CMD_NEW_SCREEN) give_back_labels(pager);
    redraw = carry_out(pager, command);
    if (command != CMD_NONE && command != CMD_NEW_SCREEN) pager.records.typed_number = -1;
  }
}

}  // namespace vokri
