// The user's terminal taken over through curses: on /dev/tty, so that it
// works with standard input and output redirected; on the alternate screen;
// keys unechoed, one at a time. Curses reads the keys; the frames are
// written by the host itself (frame_writer.h), each one as one write.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "machine/host/monitor/screen.h"
#include "machine/host/terminal/frame_writer.h"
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
  // The terminal may show anything (back from a stop): the next present
  // draws the whole frame.
  void redraw();
  // The next key, waiting at most `timeout_ms`. A resize makes the next
  // present redraw everything.
  TerminalInput read(int timeout_ms);
  // Keys typed but not read, here and in the terminal's queue.
  void drop_typed_keys();
  // Leaves the terminal as it was found. Idempotent.
  void restore();

 private:
  // The key curses has or the terminal has sent, without waiting.
  TerminalInput curses_key();

  // All of a frame in one write, whatever the terminal takes at a time.
  struct DeviceSink final : TerminalSink {
    int fd = -1;
    void write(std::string_view bytes) override;
  };

  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
  struct screen* screen_ = nullptr;
  DeviceSink sink_;
  std::unique_ptr<FramePresenter> frames_;
};

}  // namespace vokri
