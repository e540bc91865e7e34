// What the bytes of a sample hold, before any reading.
#pragma once

#include <cstddef>
#include <string_view>

namespace vokri::opinion {

// The controls no text holds: NUL, and those other than tab, line ends,
// form feed, escape and Ctrl-Z.
size_t stray_controls(std::string_view bytes);

}  // namespace vokri::opinion
