// Pager: key commands and paging.
#pragma once

#include <array>
#include <cstdint>

#include "control/control.h"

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
};

struct PagerRecords {
  std::array<int16_t, kMaxLines + 1> line_state{};
  int16_t top_line = 0;
  int16_t last_command = CMD_NONE;
};

int16_t read_command(System& system);
void redraw_page(System& system, int16_t first, const LineTable& line_table);
// Never returns: the quit command ends the program.
[[noreturn]] void run_pager(System& system);

}  // namespace vokri
