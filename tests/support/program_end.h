// The exit code that ends a piece of the system, for tests that call an
// operation which may end the program.
#pragma once

#include "machine/services.h"

namespace vokri::testing {

// The code the program's end carried, or -1 when `action` returned.
template <typename F>
int exit_code_of(F&& action) {
  try {
    action();
  } catch (const ProgramEnd& end) {
    return end.code;
  }
  return -1;
}

}  // namespace vokri::testing
