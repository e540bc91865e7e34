#include "control/system.h"

namespace vokri {

void console_print(System& system, std::string_view text) {
  for (char c : text) {
    if (c == '\0') break;
    system.services.console_write(static_cast<uint8_t>(c));
  }
}

void end_program(System& system, int code) {
  system.services.exit_program(code);
  // Unreached with a Services that keeps its promise; the end stays an end.
  throw ProgramEnd{code};
}

}  // namespace vokri
