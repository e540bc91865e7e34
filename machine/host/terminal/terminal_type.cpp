/*
 * Looks TERM up in terminfo, copies out the strings for drawing and frees the entry; a type that
 * is unset, unknown or too limited ends in a TerminalTypeError.
 */
#include "machine/host/terminal/terminal_type.h"

#include <term.h>

#include <cstdlib>

namespace vokri {

namespace {

constexpr char kWhatToSet[] = "set TERM to your terminal's type, for example TERM=xterm-256color";

}  // namespace

TerminalStrings terminal_type_strings(int fd) {
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') {
    throw TerminalTypeError("vokri: TERM is not set, so the screen can't be drawn; " +
                            std::string(kWhatToSet));
  }
  std::string name = type;
  int error = 0;
  // Given a null error pointer, setupterm would print its own message and exit the process; with
  // one it returns.
  if (setupterm(type, fd, &error) != 0) {
    throw TerminalTypeError("vokri: the terminal type '" + name +
                            "' is unknown here, so the screen can't be drawn; " + kWhatToSet);
  }
  TerminalStrings strings = terminfo_strings();
  // terminfo_strings() reads the entry setupterm made current, so it is freed only afterwards.
  del_curterm(cur_term);
  // Without these the screen is a status line and one glyph.
  if (strings.cup.empty() || strings.clear.empty()) {
    throw TerminalTypeError("vokri: the terminal type '" + name + "' can't draw the screen; " +
                            kWhatToSet);
  }
  return strings;
}

}  // namespace vokri
