/*
 * Composes the host, PC, system and recogniser for one in-process run whose outputs are captured
 * from the start, and reports a failed output file as SimOptionError.
 */
#include "machine/host/sim_session.h"

#include <stdexcept>

#include "control/control.h"
#include "control/system.h"
#include "machine/host/monitor.h"
#include "machine/host/sim_files.h"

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
  recogniser_ = std::make_unique<GlyphRecogniser>(system_->font);
  host_->attach(*pc_, *recogniser_);
  // The host keeps the address of capture_, which is declared before host_ and so is destroyed
  // after it.
  host_->keep(capture_);
}

SimSession::~SimSession() = default;

int SimSession::run() {
  int code = run_system(*system_, options_.words);
  host_->finish(code);
  std::string failure = files_->close();
  if (!failure.empty()) throw SimOptionError(failure);
  return code;
}

}  // namespace vokri
