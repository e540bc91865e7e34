// The simulator from its command line to its exit code: options, files,
// host, the emulated PC and the system, composed for one run.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vokri {

// `args` without the program's name. Help goes to `out`, complaints about
// the host options and files to `err`; nothing else is written to either.
int run_simulator(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vokri
