// The print run.
#pragma once

#include <cstdint>

#include "text/text.h"

namespace vokri {

// Prints lines 0..last_line, each composed on the bottom text row as the
// screen scrolls; stops after a line when a key is waiting, ends with a
// form feed.
void print_document(const Text& text, Lines line_table, int16_t last_line);

}  // namespace vokri
