// The simulator in-process: the same host, PC and system that vokri-sim
// composes, with standard input given as bytes and the outputs kept in
// memory (besides any files the options name), so that a test can run the
// whole program many times and look at the machine afterwards.
#pragma once

#include <memory>
#include <string>

#include "machine/host/sim_host.h"
#include "machine/host/sim_options.h"

namespace vokri {

struct System;
class GlyphRecogniser;

class SimSession {
 public:
  // Throws SimOptionError for a geometry the PC can't have.
  SimSession(const SimOptions& options, std::string stdin_bytes);
  ~SimSession();
  SimSession(const SimSession&) = delete;
  SimSession& operator=(const SimSession&) = delete;

  // Runs the system once; its exit code (124: the keys ran out). Throws
  // SimOptionError when an output file named in the options failed.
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
  std::unique_ptr<GlyphRecogniser> recogniser_;
};

}  // namespace vokri
