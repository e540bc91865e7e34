// The simulator's key script: the keys a scripted user presses, and the
// directives that shape when the system sees them.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "machine/pc/pc.h"

namespace vokri {

struct KeyStep {
  enum Kind { KEY, SHIFT, AFTER, SNAP };
  Kind kind = KEY;
  PcKey key;      // KEY
  int count = 0;  // SHIFT: flag reads held; AFTER: status checks hidden
};

struct KeyScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Words separated by spaces, tabs, newlines or commas; "type:TEXT" is a
// key for each character of the UTF-8 TEXT. Throws
// KeyScriptError naming the first word it can't read.
std::vector<KeyStep> parse_key_script(std::string_view script);

}  // namespace vokri
