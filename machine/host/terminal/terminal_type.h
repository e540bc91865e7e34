// Whether the terminal type (TERM) can draw the screen at all. Apart from
// the rest of the curses code: terminfo's header defines macros named like
// ordinary words (columns, lines).
#pragma once

#include <stdexcept>
#include <string>

namespace vokri {

// A terminal type that can't show the screen; the message says what to set.
struct TerminalTypeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws TerminalTypeError when TERM is unset, unknown to terminfo, or names
// a type without cursor placement and clearing ("dumb"). Writes nothing to
// the terminal on `fd`.
void check_terminal_type(int fd);
// The message for a terminal that curses could not set up.
std::string unusable_terminal_message();

}  // namespace vokri
