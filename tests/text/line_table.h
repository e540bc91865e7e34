// A line table made from strings, as loading leaves it.
#pragma once

#include <string>
#include <vector>

#include "control/load_text.h"

namespace vokri::testing {

struct TestLines {
  explicit TestLines(std::vector<std::string> l) : lines(std::move(l)) {
    for (size_t i = 0; i < lines.size() && i < table.size(); ++i) table[i] = lines[i].c_str();
  }
  std::vector<std::string> lines;
  LineTable table{};
};

}  // namespace vokri::testing
