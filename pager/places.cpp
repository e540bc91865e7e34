#include <algorithm>

#include "pager/pager.h"

namespace vokri {

namespace {

// The largest top line that still fills the text area, 0 for a short text.
int64_t largest_top(const Pager& pager) {
  int last_row = pager.text.display.screen_geometry.last_row;
  return std::max<int64_t>(0, pager.last_line - (last_row - 2));
}

// The row that shows line `line` (1-based) of the text first.
int64_t row_of_line(const Pager& /*pager*/, int64_t line) { return line - 1; }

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
