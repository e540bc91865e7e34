// The print run.
#pragma once

#include "text/text.h"

namespace vokri {

// Prints every row of the line table, each composed on the bottom text row
// as the screen scrolls; stops after a row when a key is waiting, ends with
// a form feed.
void print_document(const Text& text, const RowTable& line_table);

}  // namespace vokri
