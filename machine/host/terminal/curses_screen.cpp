#include "machine/host/terminal/curses_screen.h"

#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>

#include "machine/host/terminal/keys.h"
#include "machine/host/terminal/terminal_type.h"

namespace vokri {

namespace {

constexpr char kTerminal[] = "/dev/tty";
// The wait for the rest of an escape sequence that a read cut short. An
// ESC that ended what the terminal sent is a lone Esc as soon as nothing
// follows it this quickly: a terminal sends a key's sequence in one piece.
constexpr int kEscapeDelayMs = 25;
constexpr int kLoneEscapeMs = 5;
constexpr uint8_t kEscape = 0x1B;
// A paste whose end marker never came ends after this long a silence.
constexpr auto kPasteQuiet = std::chrono::milliseconds(1000);
constexpr size_t kReadChunk = 4096;

FILE* open_terminal(const char* mode, int flags) {
  int fd = open(kTerminal, flags | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  FILE* file = fdopen(fd, mode);
  if (!file) close(fd);
  return file;
}

}  // namespace

std::optional<std::pair<int, int>> terminal_size() {
  int fd = open(kTerminal, O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct winsize size {};
  bool known = ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0;
  close(fd);
  if (!known) return std::nullopt;
  return std::make_pair(static_cast<int>(size.ws_row), static_cast<int>(size.ws_col));
}

TerminalScreen::TerminalScreen(bool utf8) : decoder_(utf8) {
  in_ = open_terminal("r", O_RDONLY);
  out_ = open_terminal("w", O_WRONLY);
  try {
    if (!in_ || !out_) throw std::runtime_error("no terminal to show the screen on");
    check_terminal_type(fileno(out_));
    screen_ = newterm(nullptr, out_, in_);
    if (!screen_) throw TerminalTypeError(unusable_terminal_message());
  } catch (const std::runtime_error&) {
    if (in_) fclose(in_);
    if (out_) fclose(out_);
    in_ = out_ = nullptr;
    throw;
  }
  // Ctrl-C and Ctrl-Z keep their meaning: a way out, a suspension.
  cbreak();
  noecho();
  nonl();
  // Keys are decoded here (keys.h), from the bytes as they come: curses
  // knows only its own terminal type's sequences and would read the others
  // as Esc and letters. Nor may pending keys hold up the screen's update.
  keypad(stdscr, FALSE);
  typeahead(-1);
  curs_set(0);
  erase();
  refresh();
  sink_.fd = fileno(out_);
  frames_ = std::make_unique<FramePresenter>(terminfo_strings(), sink_);
  frames_->reset(LINES, COLS);
}

TerminalScreen::~TerminalScreen() { restore(); }

void TerminalScreen::restore() {
  if (!screen_) return;
  frames_->leave();
  endwin();
  delscreen(screen_);
  screen_ = nullptr;
  fclose(in_);
  fclose(out_);
  in_ = out_ = nullptr;
}

// The frame never goes past the terminal's edge, where it would wrap and
// scroll: a size that changed without a signal seen yet is taken here.
void TerminalScreen::present(const Screen& frame) {
  if (!screen_) return;
  struct winsize size {};
  if (ioctl(fileno(out_), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
      (size.ws_row != frames_->rows() || size.ws_col != frames_->columns())) {
    resizeterm(size.ws_row, size.ws_col);
    refresh();
    frames_->reset(LINES, COLS);
  }
  frames_->present(frame);
}

void TerminalScreen::DeviceSink::write(std::string_view bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + sent, bytes.size() - sent);
    if (n > 0) {
      sent += static_cast<size_t>(n);
    } else if (n < 0 && errno != EINTR) {
      return;  // the terminal is gone; reading keys will tell
    }
  }
}

TerminalInput TerminalScreen::read(int timeout_ms) {
  if (!screen_) return {};
  while (next_byte_ == bytes_.size()) {
    bool in_sequence = decoder_.waiting() == KeyDecoder::Waiting::SEQUENCE;
    switch (read_bytes(in_sequence ? sequence_wait_ms() : timeout_ms)) {
      case Bytes::READ:
        break;
      case Bytes::SILENT:
        return silence();
      case Bytes::ENDED:
        return {};
      case Bytes::INTERRUPTED:
        return {TerminalInput::OTHER, {}};
    }
  }
  while (next_byte_ < bytes_.size()) {
    if (auto key = decoder_.feed(bytes_[next_byte_++])) return {TerminalInput::KEY, *key};
  }
  return {TerminalInput::OTHER, {}};
}

int TerminalScreen::sequence_wait_ms() const {
  const bool lone = !bytes_.empty() && bytes_.back() == kEscape;
  return lone ? kLoneEscapeMs : kEscapeDelayMs;
}

TerminalInput TerminalScreen::silence() {
  switch (decoder_.waiting()) {
    case KeyDecoder::Waiting::NOTHING:
      return {};
    case KeyDecoder::Waiting::PASTE:
      if (std::chrono::steady_clock::now() - last_byte_time_ < kPasteQuiet) return {};
      break;
    case KeyDecoder::Waiting::SEQUENCE:
      break;
  }
  if (auto key = decoder_.silence()) return {TerminalInput::KEY, *key};
  return {TerminalInput::OTHER, {}};
}

TerminalScreen::Bytes TerminalScreen::read_bytes(int timeout_ms) {
  struct pollfd terminal {
    fileno(in_), POLLIN, 0
  };
  int ready = poll(&terminal, 1, timeout_ms);
  if (ready < 0) return errno == EINTR ? Bytes::INTERRUPTED : Bytes::ENDED;
  if (ready == 0) return Bytes::SILENT;
  bytes_.resize(kReadChunk);
  ssize_t n = ::read(fileno(in_), bytes_.data(), kReadChunk);
  next_byte_ = 0;
  bytes_.resize(n > 0 ? static_cast<size_t>(n) : 0);
  if (n > 0) {
    last_byte_time_ = std::chrono::steady_clock::now();
    return Bytes::READ;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return Bytes::INTERRUPTED;
  return Bytes::ENDED;
}

// A sequence half read stays: its rest, when it comes, is still swallowed.
void TerminalScreen::drop_typed_keys() {
  if (!screen_) return;
  bytes_.clear();
  next_byte_ = 0;
  tcflush(fileno(in_), TCIFLUSH);
}

void TerminalScreen::resize() {
  if (!screen_) return;
  struct winsize size {};
  if (ioctl(fileno(out_), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  // Curses' own picture of the screen goes out first; the frame is then
  // drawn on a cleared terminal.
  refresh();
  frames_->reset(LINES, COLS);
}

// endwin and the next update are curses' own way back from a shell escape:
// program modes, the alternate screen and the cursor as they were. The
// frame is then drawn whole on a cleared terminal.
void TerminalScreen::resume() {
  if (!screen_) return;
  endwin();
  refresh();
  frames_->reset(LINES, COLS);
}

int TerminalScreen::rows() const { return screen_ ? LINES : 0; }
int TerminalScreen::columns() const { return screen_ ? COLS : 0; }

}  // namespace vokri
