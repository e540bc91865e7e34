// vokri-sim: the system on a scripted emulated PC, composed for one run by
// SimSession.
#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "machine/host/sim/options.h"
#include "machine/host/sim/session.h"

namespace {

using namespace vokri;

// sysexits' EX_SOFTWARE, as vokri's.
constexpr int kInternalErrorCode = 70;

int simulate(const SimOptions& options, std::ostream& err) {
  std::string input = options.stdin_file ? read_input_file(*options.stdin_file) : std::string();
  SimSession session(options, std::move(input));
  try {
    return session.run();
  } catch (const SimFileError& error) {
    err << "vokri-sim: " << error.what() << "\n";
    return kExitHostOptions;
  }
}

// Help goes to `out`, complaints about the host options and files to `err`;
// nothing else is written to either.
int run_simulator(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    SimOptions options = parse_sim_options(args);
    if (options.help) {
      out << kSimUsage << std::flush;
      if (out) return 0;
      err << "vokri-sim: can't write to standard output: " << std::strerror(errno) << "\n";
      return kExitHostOptions;
    }
    return simulate(options, err);
  } catch (const SimOptionError& error) {
    err << "vokri-sim: " << error.what() << "\n(vokri-sim --help lists the host options)\n";
    return kExitHostOptions;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    return run_simulator(args, std::cout, std::cerr);
  } catch (const std::exception& error) {
    // A fault of the simulator or the system itself, as vokri reports one.
    std::cerr << "vokri-sim: " << error.what() << "\n";
    return kInternalErrorCode;
  }
}
