// A line table made from strings, as loading leaves it.
#pragma once

#include <string>
#include <vector>

#include "control/load_text.h"
#include "control/system.h"

namespace vokri::testing {

struct TestLines {
  explicit TestLines(std::vector<std::string> l) : lines(std::move(l)) {
    for (size_t i = 0; i < lines.size() && i < table.size(); ++i) table[i] = lines[i].c_str();
  }
  std::vector<std::string> lines;
  LineTable table{};
};

// "line 0\n" to "line <count - 1>\n".
inline std::vector<std::string> numbered_text(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) lines.push_back("line " + std::to_string(i) + "\n");
  return lines;
}

// The program's line table and last line, as loading leaves them.
inline void load_lines(System& system, const TestLines& text) {
  system.program.line_table = text.table;
  system.program.last_line = static_cast<int16_t>(static_cast<int>(text.lines.size()) - 1);
}

}  // namespace vokri::testing
