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
  // RESIZE is a key too: the screen takes the new size as it is read, and
  // the system gets the key no keyboard has.
  enum Kind { KEY, SHIFT, AFTER, SNAP, RESIZE };
  Kind kind = KEY;
  PcKey key;                  // KEY, RESIZE
  int count = 0;              // SHIFT: flag reads held; AFTER: status checks hidden
  int columns = 0, rows = 0;  // RESIZE
  bool is_key() const { return kind == KEY || kind == RESIZE; }
};

struct KeyScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Words separated by spaces, tabs, newlines or commas; "type:TEXT" is a
// key for each character of the UTF-8 TEXT; "resize:CxR" a new screen of C
// columns (1-510) and R rows (1-256). Throws
// KeyScriptError naming the first word it can't read.
std::vector<KeyStep> parse_key_script(std::string_view script);

}  // namespace vokri
