// A loaded text made from lines, as loading and the first cut leave it.
#pragma once

#include <string>
#include <vector>

#include "control/system.h"

namespace vokri::testing {

// "line 0\n" to "line <count - 1>\n".
inline std::vector<std::string> numbered_text(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) lines.push_back("line " + std::to_string(i) + "\n");
  return lines;
}

// The lines as the program's text, cut into rows for the settings in force.
inline void load_lines(System& system, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line;
  cut_rows(system, text);
}

// Every byte of a store's text, read view by view.
inline std::string whole_text(TextStore& store) {
  std::string text;
  for (;;) {
    std::string_view view = store.view(TextStore::SHOWING, text.size(), size_t{1} << 16);
    if (view.empty()) return text;
    text += view;
  }
}

}  // namespace vokri::testing
