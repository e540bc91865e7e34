// The user's terminal taken over: on /dev/tty, so that it works with
// standard input and output redirected; on the alternate screen; keys
// unechoed, decoded here from the bytes as they come. The modes are set
// here with termios and the screen's strings come from terminfo; the frames
// are written by the host itself (frame_writer.h), each one as one write.
#pragma once

#include <termios.h>

#include <chrono>
#include <deque>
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
  // The key came in the same read as the one a wait for a key got: a burst
  // (a paste, a wheel notch, a program's keys) that a flush must not drop.
  bool burst = false;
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
  // The next key, waiting at most `timeout_ms` (without end when it is
  // negative; a caught signal ends the wait too); `for_wait`: the system
  // waits for this key (the rest of what this read gets is a burst). Ctrl-C,
  // Ctrl-\ and Ctrl-Z that come as key reports raise their signals.
  TerminalInput read(int timeout_ms, bool for_wait);
  // How long a wait for the terminal elsewhere may last, at most
  // `timeout_ms` (negative: no bound), before a read must take an escape
  // sequence or a paste that was cut short.
  int wait_bound_ms(int timeout_ms) const;
  // What the terminal sent, decoded without waiting; its keys wait to be
  // read (not as a burst).
  void take_pending_input();
  // Keys typed but not read, here and in the terminal's queue; with
  // `keep_burst`, the rest of a wait's read stays.
  void drop_typed_keys(bool keep_burst = false);
  // The terminal's new size taken; the next present redraws everything.
  void resize();
  // The next present redraws everything.
  void repaint();
  // The terminal sends kitty's key reports (it answered the query for them).
  bool key_reports() const { return decoder_.key_reports(); }
  // INT 16h 02h's Shift bits, by the key reports.
  uint8_t shift_flags() const { return decoder_.shift_flags(); }
  // After the process was stopped and continued: the terminal's modes and
  // size taken again, and the next present redraws everything.
  void resume();
  int rows() const { return rows_; }
  int columns() const { return columns_; }
  // Where the keys are read from, for a wait on it with other input.
  int input_fd() const { return in_; }
  // Leaves the terminal as it was found. Idempotent.
  void restore();

 private:
  enum class Bytes { READ, SILENT, ENDED, INTERRUPTED };
  Bytes read_bytes(int timeout_ms);
  TerminalInput silence();
  void decode_bytes(bool for_wait);
  int wait_ms(int timeout_ms) const;
  void open_terminal();
  void take_size();
  void enter();
  void set_aside_for_stops();
  void start_key_reports();
  bool raised_signal(const PcKey& key);
  std::string modes_on() const;
  std::string modes_off() const;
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
  std::vector<uint8_t> bytes_;      // the last read's
  std::deque<TerminalInput> keys_;  // decoded, not yet read
  bool protocol_asked_ = false;
  std::chrono::steady_clock::time_point last_byte_time_{};
};

}  // namespace vokri
