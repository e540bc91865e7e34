#include "machine/host/terminal/terminal_type.h"

#include <curses.h>
#include <term.h>

#include <cstdlib>

namespace vokri {

namespace {

constexpr char kWhatToSet[] = "set TERM to your terminal's type, for example TERM=xterm-256color";

bool has_string(const char* capability) {
  const char* value = tigetstr(capability);
  return value != nullptr && value != reinterpret_cast<const char*>(-1);
}

}  // namespace

void check_terminal_type(int fd) {
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') {
    throw TerminalTypeError("vokri: TERM is not set, so the screen can't be drawn; " +
                            std::string(kWhatToSet));
  }
  std::string name = type;
  int error = 0;
  if (setupterm(type, fd, &error) != OK) {
    throw TerminalTypeError("vokri: the terminal type '" + name +
                            "' is unknown here, so the screen can't be drawn; " + kWhatToSet);
  }
  // Without these the screen is a status line and one glyph.
  bool usable = has_string("cup") && has_string("clear");
  del_curterm(cur_term);
  if (!usable) {
    throw TerminalTypeError("vokri: the terminal type '" + name + "' can't draw the screen; " +
                            kWhatToSet);
  }
}

std::string unusable_terminal_message() {
  return "vokri: the terminal can't be set up to draw the screen; " + std::string(kWhatToSet);
}

}  // namespace vokri
