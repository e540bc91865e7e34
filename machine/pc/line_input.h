// The line input's editing: what one key does to the line being typed.
#pragma once

#include <string>

#include "machine/pc/pc.h"

namespace vokri {

// Enter ends the line and Esc cancels it; Backspace takes off the last
// character (both halves of a surrogate pair); a character that fits is
// added; a new screen is told; every other key changes nothing.
LineInputResult edit_line(std::u16string& line, size_t max_units, const PcKey& key);

}  // namespace vokri
