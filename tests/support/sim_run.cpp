/*
 * Collects the settings of one simulated run and then carries it out. The chained setters only
 * fill options_ and stdin_; run() builds a session from them and copies what it captured into the
 * public fields. The machine and system can be read only after run(), since session_ is null until
 * then.
 */
#include "tests/support/sim_run.h"

namespace vokri::testing {

SimRun::SimRun(PcConfig config) { options_.pc = config; }

SimRun::SimRun(SimOptions options) : options_(std::move(options)) {}

SimRun::~SimRun() = default;

SimRun& SimRun::env(const std::string& name, const std::string& value) {
  options_.env[name] = value;
  return *this;
}

SimRun& SimRun::stdin_text(const std::string& bytes) {
  stdin_ = bytes;
  return *this;
}

SimRun& SimRun::keys(const std::string& script) {
  // Steps are appended, so several calls make one long script, while stdin_text replaces what was
  // set before.
  for (const KeyStep& step : parse_key_script(script)) options_.keys.push_back(step);
  return *this;
}

int SimRun::run(const std::vector<std::string>& words) {
  options_.words = words;
  session_ = std::make_unique<SimSession>(options_, stdin_);
  session_->keep_outputs();
  int code = session_->run();
  console = session_->capture().console;
  printer = session_->capture().printer;
  screens = session_->capture().snapshots;
  return code;
}

uint8_t attribute_at(const Snapshot& screen, int row, int column) {
  // Each cell is two hex digits: column 3 is read from offset 6.
  const std::string& hex = screen.attr.at(static_cast<size_t>(row));
  return static_cast<uint8_t>(
      std::stoi(hex.substr(static_cast<size_t>(column) * 2, 2), nullptr, 16));
}

int slot_at(const Snapshot& screen, int row, int column) {
  for (const auto& g : screen.glyphs)
    if (g.row == row && g.column == column) return g.slot;
  return -1;
}

}  // namespace vokri::testing
