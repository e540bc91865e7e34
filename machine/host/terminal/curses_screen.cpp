#include "machine/host/terminal/curses_screen.h"

#include <curses.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cwchar>
#include <stdexcept>

#include "machine/host/terminal/diff.h"
#include "machine/host/terminal/frame.h"
#include "machine/host/terminal/keys.h"

namespace vokri {

namespace {

constexpr char kTerminal[] = "/dev/tty";
// Long enough for an escape sequence to arrive whole, short enough that Esc
// feels immediate.
constexpr int kEscapeDelayMs = 25;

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
  wtimeout(stdscr, timeout_ms);
  wint_t key = 0;
  int result = wget_wch(stdscr, &key);
  if (result == ERR) return {};
  if (result == KEY_CODE_YES && key == KEY_RESIZE) {
    last_ = Screen();
    return {TerminalInput::RESIZED, {}};
  }
  auto pc_key = pc_key_from_terminal(static_cast<int>(key), result == KEY_CODE_YES);
  if (!pc_key) return {TerminalInput::OTHER, {}};
  return {TerminalInput::KEY, *pc_key};
}

void TerminalScreen::drop_typed_keys() {
  if (screen_) flushinp();
}

}  // namespace vokri
