// The user's terminal taken over through curses: on /dev/tty, so that it
// works with standard input and output redirected; on the alternate screen;
// keys unechoed, one at a time. Frames go out as differences.
#pragma once

#include <chrono>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "machine/host/monitor/screen.h"
#include "machine/host/terminal/keys.h"
#include "machine/host/terminal/terminal_type.h"
#include "machine/pc/pc.h"

struct screen;

namespace vokri {

// The terminal's rows and columns, when there is a terminal.
std::optional<std::pair<int, int>> terminal_size();

struct TerminalInput {
  // NOTHING: no input within the time; OTHER: input that is no key press,
  // or a wait cut short by a signal.
  enum Kind { NOTHING, KEY, OTHER };
  Kind kind = NOTHING;
  PcKey key;
};

class TerminalScreen {
 public:
  // Throws TerminalTypeError for an unusable terminal type, and
  // std::runtime_error when there is no terminal to take over. `utf8`: the
  // terminal sends characters beyond ASCII in UTF-8.
  explicit TerminalScreen(bool utf8);
  ~TerminalScreen();
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  void present(const Screen& frame);
  // The next key, waiting at most `timeout_ms`.
  TerminalInput read(int timeout_ms);
  // Keys typed but not read, here and in the terminal's queue.
  void drop_typed_keys();
  // The terminal's new size taken; the next present redraws everything.
  void resize();
  // After the process was stopped and continued: the terminal's modes set
  // again, and the next present redraws everything.
  void resume();
  int rows() const;
  int columns() const;
  // Leaves the terminal as it was found. Idempotent.
  void restore();

 private:
  void apply_scroll(int top, int bottom, int lines);
  enum class Bytes { READ, SILENT, ENDED, INTERRUPTED };
  Bytes read_bytes(int timeout_ms);
  TerminalInput silence();
  void draw_cell(int row, int column, const ScreenCell& cell);

  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
  struct screen* screen_ = nullptr;
  bool colours_ = false;
  bool default_colours_ = false;
  Screen last_;
  KeyDecoder decoder_;
  std::vector<uint8_t> bytes_;  // read from the terminal, not yet decoded
  size_t next_byte_ = 0;
  std::chrono::steady_clock::time_point last_byte_time_{};
};

}  // namespace vokri
