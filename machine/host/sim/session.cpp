/*
 * Builds the host, PC, system and monitor in the order they need one another, then runs the system
 * and turns a failed output file into SimFileError.
 */
#include "machine/host/sim/session.h"

#include <stdexcept>

#include "control/system.h"
#include "machine/host/monitor/monitor.h"

namespace vokri {

SimSession::SimSession(const SimOptions& options, std::string stdin_bytes)
    : options_(options),
      files_(std::make_unique<SimFiles>(options_)),
      host_(std::make_unique<SimHost>(options_, std::move(stdin_bytes), *files_)) {
  try {
    pc_ = std::make_unique<Pc>(options_.pc, *host_);
  } catch (const std::invalid_argument& error) {
    throw SimOptionError(error.what());
  }
  system_ = std::make_unique<System>(*pc_);
  monitor_ = std::make_unique<Monitor>(system_->font);
  host_->attach(*pc_, *monitor_);
}

SimSession::~SimSession() = default;

int SimSession::run() {
  int code = run_system(*system_, options_.words);
  // finish takes the last snapshot, which may go to the files, so they are closed only afterwards.
  host_->finish(code);
  std::string failure = files_->close();
  if (!failure.empty()) throw SimFileError(failure);
  return code;
}

}  // namespace vokri
