// Where a host looks for the program's data (the default font) after the
// system's own search: next to the running program, then the installed
// data directory.
#pragma once

#include <string>
#include <vector>

namespace vokri {

std::vector<std::string> program_data_directories();

}  // namespace vokri
