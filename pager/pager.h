// Pager: key commands and paging.
#pragma once

#include <cstdint>
#include <string_view>

#include "text/text.h"

namespace vokri {

enum : int16_t {
  CMD_NONE = 0,
  CMD_QUIT = 1,
  CMD_LINE_DOWN = 2,
  CMD_LINE_UP = 3,
  CMD_NEXT_MODE = 4,
  CMD_NEXT_MARKER = 5,
  CMD_PAGE_UP = 6,
  CMD_PAGE_DOWN = 7,
  // The screen changed size: probe it again and redraw, keeping the top line.
  CMD_NEW_SCREEN = 8,
};

// The Hangul state at the start of each row (line_state) is the row table's.
struct PagerRecords {
  int32_t top_line = 0;
  int16_t last_command = CMD_NONE;
};

// What the pager works on: composition with the text's rows, its own records
// and the name the status line shows.
struct Pager {
  Text text;
  PagerRecords& records;
  std::string_view display_name;
};

// The next command from the keyboard; the last one again while Shift is held.
int16_t read_command(const Pager& pager);
// The frame and the text rows from row `first` on.
void redraw_page(const Pager& pager, int32_t first, const RowTable& line_table);
// Pages until the quit command, which ends the program.
[[noreturn]] void run_pager(const Pager& pager);

}  // namespace vokri
