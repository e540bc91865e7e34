// vokri-sim: the system on a scripted emulated PC. Options, files, host,
// the emulated PC and the system, composed for one run.
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "control/system.h"
#include "machine/host/monitor/monitor.h"
#include "machine/host/sim/files.h"
#include "machine/host/sim/options.h"
#include "machine/host/sim/sim_host.h"
#include "machine/pc/pc.h"

namespace {

using namespace vokri;

// sysexits' EX_SOFTWARE, as vokri's.
constexpr int kInternalErrorCode = 70;

int simulate(const SimOptions& options, std::ostream& err) {
  std::string input = options.stdin_file ? read_input_file(*options.stdin_file) : std::string();
  SimFiles files(options);
  SimHost host(options, std::move(input), files);
  std::unique_ptr<Pc> machine;
  try {
    machine = std::make_unique<Pc>(options.pc, host);
  } catch (const std::invalid_argument& error) {
    throw SimOptionError(error.what());
  }
  Pc& pc = *machine;
  auto system = std::make_unique<System>(pc);
  Monitor monitor(system->font);
  host.attach(pc, monitor);
  int code = run_system(*system, options.words);
  host.finish(code);
  std::string failure = files.close();
  if (!failure.empty()) {
    err << "vokri-sim: " << failure << "\n";
    return kExitHostOptions;
  }
  return code;
}

// Help goes to `out`, complaints about the host options and files to `err`;
// nothing else is written to either.
int run_simulator(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    SimOptions options = parse_sim_options(args);
    if (options.help) {
      out << kSimUsage;
      return 0;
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
