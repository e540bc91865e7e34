// Keys as the terminal reports them (curses get_wch) to keys as the PC
// keyboard sends them. A terminal can't report Shift held down, so shifted
// cursor keys count as the plain ones.
#pragma once

#include <optional>

#include "machine/pc/pc.h"

namespace vokri {

// `is_function_key`: get_wch returned KEY_CODE_YES and `key` is a KEY_ code;
// otherwise `key` is a character. Nothing for what is no key press
// (KEY_RESIZE, mouse events, function keys a PC keyboard has not).
std::optional<PcKey> pc_key_from_terminal(int key, bool is_function_key);

}  // namespace vokri
