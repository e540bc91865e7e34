// The simulator's composition: options, files, host, the emulated PC, the
// system and the monitor for one run. vokri-sim runs one; a test runs it
// in-process with standard input given as bytes and the outputs kept in
// memory (besides any files the options name), and looks at the machine
// afterwards.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "machine/host/sim/files.h"
#include "machine/host/sim/options.h"
#include "machine/host/sim/sim_host.h"

namespace vokri {

struct System;
class Monitor;

// An output file named in the options could not be written.
struct SimFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class SimSession {
 public:
  // Throws SimOptionError for a geometry the PC can't have.
  SimSession(const SimOptions& options, std::string stdin_bytes);
  ~SimSession();
  SimSession(const SimSession&) = delete;
  SimSession& operator=(const SimSession&) = delete;

  // From now on also keeps every output byte and snapshot in capture().
  void keep_outputs() { host_->keep(capture_); }
  // Runs the system once; its exit code (124: the keys ran out). Throws
  // SimFileError when an output file named in the options failed.
  int run();

  const SimCapture& capture() const { return capture_; }
  const Pc& pc() const { return *pc_; }
  const System& system() const { return *system_; }

 private:
  SimOptions options_;
  SimCapture capture_;
  std::unique_ptr<SimFiles> files_;
  std::unique_ptr<SimHost> host_;
  std::unique_ptr<Pc> pc_;
  std::unique_ptr<System> system_;
  std::unique_ptr<Monitor> monitor_;
};

}  // namespace vokri
