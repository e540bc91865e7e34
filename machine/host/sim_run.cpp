/*
 * Takes the simulator from its arguments to an exit code. run_simulator parses the options and
 * answers --help itself; otherwise simulate builds the parts, runs the system and closes the
 * files. A SimOptionError becomes a message and 125, while other exceptions pass on to the caller.
 */
#include "machine/host/sim_run.h"

#include <memory>
#include <stdexcept>

#include "control/system.h"
#include "machine/host/monitor.h"
#include "machine/host/sim_files.h"
#include "machine/host/sim_host.h"
#include "machine/host/sim_options.h"
#include "machine/pc/pc.h"

namespace vokri {

namespace {

int simulate(const SimOptions& options, std::ostream& err) {
  std::string input = options.stdin_file ? read_input_file(*options.stdin_file) : std::string();
  SimFiles files(options);
  SimHost host(options, std::move(input), files);
  std::unique_ptr<Pc> machine;
  try {
    // Pc turns down a geometry with invalid_argument, which run_simulator does not catch, hence
    // the change of type.
    machine = std::make_unique<Pc>(options.pc, host);
  } catch (const std::invalid_argument& error) {
    throw SimOptionError(error.what());
  }
  Pc& pc = *machine;
  auto system = std::make_unique<System>(pc);
  GlyphRecogniser recogniser(system->font);
  host.attach(pc, recogniser);
  int code = run_system(*system, options.words);
  host.finish(code);
  std::string failure = files.close();
  // A failed output file replaces the system's own exit code, even a zero.
  if (!failure.empty()) {
    err << "vokri-sim: " << failure << "\n";
    return kExitHostOptions;
  }
  return code;
}

}  // namespace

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

}  // namespace vokri
