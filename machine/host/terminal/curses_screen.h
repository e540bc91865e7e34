// The user's terminal taken over through curses: on /dev/tty, so that it
// works with standard input and output redirected; on the alternate screen;
// keys unechoed, one at a time. Frames go out as differences.
#pragma once

#include <cstdio>
#include <optional>
#include <utility>

#include "machine/host/monitor/screen.h"
#include "machine/pc/pc.h"

struct screen;

namespace vokri {

// The terminal's rows and columns, when there is a terminal.
std::optional<std::pair<int, int>> terminal_size();

struct TerminalInput {
  // NOTHING: no input within the time; OTHER: input that is no key press.
  enum Kind { NOTHING, KEY, RESIZED, OTHER };
  Kind kind = NOTHING;
  PcKey key;
};

class TerminalScreen {
 public:
  // Throws std::runtime_error when there is no terminal to take over.
  TerminalScreen();
  ~TerminalScreen();
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  void present(const Screen& frame);
  // The next key, waiting at most `timeout_ms`. A resize makes the next
  // present redraw everything.
  TerminalInput read(int timeout_ms);
  // Keys typed but not read, here and in the terminal's queue.
  void drop_typed_keys();
  // Leaves the terminal as it was found. Idempotent.
  void restore();

 private:
  void apply_scroll(int top, int bottom, int lines);
  void draw_cell(int row, int column, const ScreenCell& cell);

  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
  struct screen* screen_ = nullptr;
  bool colours_ = false;
  bool default_colours_ = false;
  Screen last_;
};

}  // namespace vokri
