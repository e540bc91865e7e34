#include "machine/host/terminal/curses_screen.h"

#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "machine/host/terminal/keys.h"

namespace vokri {

namespace {

constexpr char kTerminal[] = "/dev/tty";
// How long curses waits for the rest of an escape sequence (a lone Esc
// does not wait for it: see lone_escape).
constexpr int kEscapeDelayMs = 25;

constexpr uint8_t kEscape = 0x1B;
// An escape sequence arrives in one piece, or this close behind its ESC.
constexpr int kLoneEscapeMs = 5;

// The terminal has sent one byte, ESC, and nothing after it.
bool lone_escape(int fd) {
  int pending = 0;
  if (ioctl(fd, FIONREAD, &pending) != 0 || pending != 1) return false;
  unsigned char byte = 0;
  if (::read(fd, &byte, 1) != 1) return false;
  pollfd more{fd, POLLIN, 0};
  if (byte == kEscape && poll(&more, 1, kLoneEscapeMs) == 0) return true;
  ungetch(byte);  // for curses to read as it would have
  return false;
}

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

TerminalScreen::TerminalScreen() {
  in_ = open_terminal("r", O_RDONLY);
  out_ = open_terminal("w", O_WRONLY);
  if (in_) screen_ = newterm(nullptr, out_, in_);
  if (!screen_) {
    if (in_) fclose(in_);
    if (out_) fclose(out_);
    in_ = out_ = nullptr;
    throw std::runtime_error("no terminal to show the screen on");
  }
  set_escdelay(kEscapeDelayMs);
  // Ctrl-C and Ctrl-Z keep their meaning: a way out, a suspension.
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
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

void TerminalScreen::present(const Screen& frame) {
  if (screen_) frames_->present(frame);
}

void TerminalScreen::redraw() {
  if (screen_) frames_->reset(LINES, COLS);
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

TerminalInput TerminalScreen::curses_key() {
  wtimeout(stdscr, 0);
  wint_t key = 0;
  int result = wget_wch(stdscr, &key);
  if (result == ERR) return {};
  if (result == KEY_CODE_YES && key == KEY_RESIZE) {
    // Curses has its own picture of the screen to bring out first; then
    // the frame is drawn on a cleared terminal.
    refresh();
    frames_->reset(LINES, COLS);
    return {TerminalInput::RESIZED, {}};
  }
  auto pc_key = pc_key_from_terminal(static_cast<int>(key), result == KEY_CODE_YES);
  if (!pc_key) return {TerminalInput::OTHER, {}};
  return {TerminalInput::KEY, *pc_key};
}

// Curses waits its escape delay after every ESC; a lone Esc is taken here
// first, and the wait for a key is spent in poll, which a signal (a resize
// among them) ends.
TerminalInput TerminalScreen::read(int timeout_ms) {
  if (!screen_) return {};
  const int fd = fileno(in_);
  if (lone_escape(fd)) return {TerminalInput::KEY, PcKey{kEscape, 0}};
  TerminalInput input = curses_key();
  if (input.kind != TerminalInput::NOTHING || timeout_ms == 0) return input;
  pollfd ready{fd, POLLIN, 0};
  poll(&ready, 1, timeout_ms);
  if (lone_escape(fd)) return {TerminalInput::KEY, PcKey{kEscape, 0}};
  return curses_key();
}

void TerminalScreen::drop_typed_keys() {
  if (screen_) flushinp();
}

}  // namespace vokri
