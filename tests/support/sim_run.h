// The whole program in-process on the simulator's own host (SimHost), as a
// test states a run: environment, standard input, key-script words and the
// command line; afterwards the exit code, console and printer bytes, the
// snapshots, and the machine and records as the run left them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "control/system.h"
#include "machine/host/sim/session.h"
#include "machine/host/sim/snapshot.h"

namespace vokri::testing {

class SimRun {
 public:
  explicit SimRun(PcConfig config = {});
  // As vokri-sim's host options would set it up (their words, if any, are
  // replaced by run's).
  explicit SimRun(SimOptions options);
  ~SimRun();

  SimRun& env(const std::string& name, const std::string& value);
  SimRun& stdin_text(const std::string& bytes);
  // The simulator's key-script words ("PgDn Down F1 t snap Esc").
  SimRun& keys(const std::string& script);
  // Runs the system once; its exit code (124: the keys ran out).
  int run(const std::vector<std::string>& words);

  std::string console;  // every standard-output byte
  std::string printer;
  std::vector<Snapshot> screens;  // one per snap, and the last one at the end
  const Pc& pc() const { return session_->pc(); }
  const System& system() const { return session_->system(); }

 private:
  SimOptions options_;
  std::string stdin_;
  std::unique_ptr<SimSession> session_;
};

// A cell's attribute byte in a snapshot.
uint8_t attribute_at(const Snapshot& screen, int row, int column);
// The glyph slot painted at a cell (the glyph's left one), or -1.
int slot_at(const Snapshot& screen, int row, int column);

}  // namespace vokri::testing
