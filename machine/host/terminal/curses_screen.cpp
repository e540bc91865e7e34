#include "machine/host/terminal/curses_screen.h"

#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cwchar>
#include <stdexcept>
#include <string>

#include "machine/host/terminal/diff.h"
#include "machine/host/terminal/frame.h"
#include "machine/host/terminal/keys.h"
#include "machine/host/terminal/terminal_type.h"

namespace vokri {

namespace {

constexpr char kTerminal[] = "/dev/tty";
// Long enough for an escape sequence to arrive whole, short enough that Esc
// feels immediate.
constexpr int kEscapeDelayMs = 25;
// A paste whose end marker never came ends after this long a silence.
constexpr auto kPasteQuiet = std::chrono::milliseconds(1000);
constexpr size_t kReadChunk = 4096;

// PC colour order (blue before red) to curses colours.
constexpr std::array<short, 8> kCursesColour = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                                COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                                COLOR_YELLOW, COLOR_WHITE};

short colour_pair(int foreground, int background) {
  return static_cast<short>(1 + foreground * 8 + background);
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
  idlok(stdscr, TRUE);
  scrollok(stdscr, FALSE);
  curs_set(0);
  if (has_colors() && start_color() == OK && COLORS >= 8 && COLOR_PAIRS > 64) {
    colours_ = true;
    default_colours_ = use_default_colors() == OK;
    for (int fg = 0; fg < 8; ++fg) {
      for (int bg = 0; bg < 8; ++bg) {
        // Normal text (light grey on black) is the terminal's own normal.
        short f = fg == 7 && default_colours_ ? -1 : kCursesColour[static_cast<size_t>(fg)];
        short b = bg == 0 && default_colours_ ? -1 : kCursesColour[static_cast<size_t>(bg)];
        init_pair(colour_pair(fg, bg), f, b);
      }
    }
  }
  erase();
  refresh();
  last_ = Screen(LINES, COLS);
}

TerminalScreen::~TerminalScreen() { restore(); }

void TerminalScreen::restore() {
  if (!screen_) return;
  endwin();
  delscreen(screen_);
  screen_ = nullptr;
  fclose(in_);
  fclose(out_);
  in_ = out_ = nullptr;
}

void TerminalScreen::present(const Screen& frame) {
  if (!screen_) return;
  Screen next = fit_frame(frame, LINES, COLS);
  FrameUpdate update = diff(last_, next);
  if (update.empty()) return;
  if (last_.rows != next.rows || last_.columns != next.columns) {
    // After a resize the terminal may show anything: repaint it whole.
    erase();
    clearok(curscr, TRUE);
  }
  if (update.scroll) apply_scroll(update.scroll->top, update.scroll->bottom, update.scroll->lines);
  for (const RowSpan& span : update.spans) {
    for (int column = span.first; column <= span.last; ++column) {
      const ScreenCell& cell = next.at(span.row, column);
      if (cell.character != kContinuation) draw_cell(span.row, column, cell);
    }
  }
  wnoutrefresh(stdscr);
  doupdate();
  last_ = std::move(next);
}

void TerminalScreen::apply_scroll(int top, int bottom, int lines) {
  scrollok(stdscr, TRUE);
  wsetscrreg(stdscr, top, bottom);
  wscrl(stdscr, lines);
  wsetscrreg(stdscr, 0, LINES - 1);
  scrollok(stdscr, FALSE);
}

void TerminalScreen::draw_cell(int row, int column, const ScreenCell& cell) {
  int foreground = cell.attribute & 0x07;
  int background = cell.attribute >> 4 & 0x07;
  attr_t attributes = cell.attribute & 0x08 ? A_BOLD : A_NORMAL;
  short pair = 0;
  if (colours_) {
    pair = colour_pair(foreground, background);
  } else if (background != 0) {
    attributes |= A_REVERSE;
  }
  wchar_t text[2] = {static_cast<wchar_t>(cell.character), L'\0'};
  if (cell.character == kPlaceholder && wcwidth(text[0]) != 1) text[0] = L'?';
  cchar_t c;
  setcchar(&c, text, attributes, pair, nullptr);
  mvwadd_wch(stdscr, row, column, &c);
}

TerminalInput TerminalScreen::read(int timeout_ms) {
  if (!screen_) return {};
  while (next_byte_ == bytes_.size()) {
    bool in_sequence = decoder_.waiting() == KeyDecoder::Waiting::SEQUENCE;
    switch (read_bytes(in_sequence ? kEscapeDelayMs : timeout_ms)) {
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
  last_ = Screen();
}

// endwin and the next update are curses' own way back from a shell escape:
// program modes, the alternate screen and the cursor as they were.
void TerminalScreen::resume() {
  if (!screen_) return;
  endwin();
  last_ = Screen();
}

int TerminalScreen::rows() const { return screen_ ? LINES : 0; }
int TerminalScreen::columns() const { return screen_ ? COLS : 0; }

}  // namespace vokri
