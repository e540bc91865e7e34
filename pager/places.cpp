#include <algorithm>

#include "pager/pager.h"
#include "text/text.h"

namespace vokri {

namespace {

const RowTable& rows_of(const Pager& pager) { return pager.text.records.line_table; }

// The largest top line that still fills the text area, 0 for a short text.
int64_t largest_top(const Pager& pager) {
  int last_row = pager.text.display.screen_geometry.last_row;
  return std::max<int64_t>(0, last_line(rows_of(pager)) - (last_row - 2));
}

// The first row of line `line` (1-based) of the text, as the user counts
// lines: by their line feeds, however many rows each takes. Past the end,
// the row after the last.
int64_t row_of_line(const Pager& pager, int64_t line) {
  std::string_view text = rows_of(pager).text;
  size_t offset = 0;
  for (int64_t n = 1; n < line; ++n) {
    size_t feed = text.find('\n', offset);
    if (feed == std::string_view::npos || feed + 1 >= text.size())
      return last_line(rows_of(pager)) + 1;
    offset = feed + 1;
  }
  return row_holding(rows_of(pager), offset);
}

}  // namespace

bool go_to_place(const Pager& pager, int16_t command) {
  int64_t number = pager.records.typed_number;
  pager.records.typed_number = -1;
  int64_t top = command == CMD_LAST_PAGE ? largest_top(pager) : 0;
  if (number >= 0) top = row_of_line(pager, std::max<int64_t>(number, 1));
  top = std::clamp<int64_t>(top, 0, largest_top(pager));
  if (top == pager.records.top_line) return false;
  pager.records.top_line = static_cast<decltype(pager.records.top_line)>(top);
  return true;
}

}  // namespace vokri
