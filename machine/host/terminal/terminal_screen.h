// The user's terminal taken over: on /dev/tty, so that it works with
// standard input and output redirected; on the alternate screen; keys
// unechoed, decoded here from the bytes as they come. The modes are set
// here with termios and the screen's strings come from terminfo; the frames
// are written by the host itself (frame_writer.h), each one as one write.
#pragma once

#include <termios.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "machine/host/monitor/screen.h"
#include "machine/host/terminal/frame_writer.h"
#include "machine/host/terminal/keys.h"
#include "machine/host/terminal/terminal_type.h"
#include "machine/pc/pc.h"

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

  // The frame as its difference to the one shown (FramePresenter).
  void present(const FrameRows& frame);
  // The next key, waiting at most `timeout_ms`.
  TerminalInput read(int timeout_ms);
  // Keys typed but not read, here and in the terminal's queue.
  void drop_typed_keys();
  // The terminal's new size taken; the next present redraws everything.
  void resize();
  // After the process was stopped and continued: the terminal's modes set
  // again, and the next present redraws everything.
  void resume();
  int rows() const { return rows_; }
  int columns() const { return columns_; }
  // Leaves the terminal as it was found. Idempotent.
  void restore();

 private:
  enum class Bytes { READ, SILENT, ENDED, INTERRUPTED };
  Bytes read_bytes(int timeout_ms);
  TerminalInput silence();
  int sequence_wait_ms() const;
  void open_terminal();
  void take_size();
  void enter();
  std::string leaving_bytes() const;

  // All of a frame in one write, whatever the terminal takes at a time; what
  // enters the screen goes out with the first frame after it.
  struct DeviceSink final : TerminalSink {
    int fd = -1;
    std::string before;
    void write(std::string_view bytes) override;
  };

  int in_ = -1;
  int out_ = -1;
  bool taken_ = false;
  struct termios shell_modes_ {};
  struct termios program_modes_ {};
  TerminalStrings strings_;
  int rows_ = 0;
  int columns_ = 0;
  DeviceSink sink_;
  std::unique_ptr<FramePresenter> frames_;
  KeyDecoder decoder_;
  std::vector<uint8_t> bytes_;  // read from the terminal, not yet decoded
  size_t next_byte_ = 0;
  std::chrono::steady_clock::time_point last_byte_time_{};
};

}  // namespace vokri
