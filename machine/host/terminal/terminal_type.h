// Whether the terminal type (TERM) can draw the screen at all, and its
// strings when it can. Apart from the rest of the terminal code: terminfo's
// header defines macros named like ordinary words (columns, lines).
#pragma once

#include <stdexcept>
#include <string>

#include "machine/host/terminal/frame_writer.h"

namespace vokri {

// A terminal type that can't show the screen; the message says what to set.
struct TerminalTypeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The strings of the terminal type for the terminal on `fd`. Throws
// TerminalTypeError when TERM is unset, unknown to terminfo, or names a type
// without cursor placement and clearing ("dumb"). Writes nothing to `fd`.
TerminalStrings terminal_type_strings(int fd);

}  // namespace vokri
