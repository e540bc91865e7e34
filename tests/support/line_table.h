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
  system.program.text.clear();
  for (const std::string& line : lines) system.program.text += line;
  cut_rows(system, system.program.text);
}

}  // namespace vokri::testing
