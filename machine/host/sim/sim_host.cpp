#include "machine/host/sim/sim_host.h"

#include "machine/host/common/data_dirs.h"
#include "machine/host/sim/snapshot.h"

namespace vokri {

namespace {
constexpr uint8_t kLeftShift = 0x02;
}

SimHost::SimHost(const SimOptions& options, std::string stdin_bytes, SimFiles& files)
    : env_(options.env),
      stdin_(std::move(stdin_bytes)),
      script_(options.keys.begin(), options.keys.end()),
      files_(files) {}

void SimHost::attach(Pc& pc, Monitor& monitor) {
  pc_ = &pc;
  monitor_ = &monitor;
}

void SimHost::finish(int code) {
  // The snaps before the next key had their turn, however long a hold had
  // still to run.
  while (!script_.empty() && !script_.front().is_key()) {
    if (script_.front().kind == KeyStep::SNAP) snapshot(std::nullopt);
    script_.pop_front();
  }
  snapshot(code);
}

void SimHost::console_output(uint8_t byte) {
  files_.console(byte);
  if (capture_) capture_->console.push_back(static_cast<char>(byte));
}

void SimHost::printer_output(uint8_t byte) {
  files_.printer(byte);
  if (capture_) capture_->printer.push_back(static_cast<char>(byte));
}

std::optional<std::string> SimHost::environment(const std::string& name) {
  auto it = env_.find(name);
  if (it == env_.end()) return std::nullopt;
  return it->second;
}

int SimHost::standard_input() {
  if (stdin_pos_ >= stdin_.size()) return -1;
  return static_cast<uint8_t>(stdin_[stdin_pos_++]);
}

uint8_t SimHost::shift_flags() {
  keyboard_asked();
  if (shift_reads_ == 0) return 0;
  --shift_reads_;
  return kLeftShift;
}

// A question about keys waits out a Shift hold (only reads of the flags
// count it down); a blocking read also waits out a key held back.
PcKey SimHost::wait_key() {
  for (;;) {
    shift_reads_ = 0;
    hidden_checks_ = 0;
    keyboard_asked();
    if (script_.empty()) throw ProgramEnd{kExitKeysRanOut};
    if (script_.front().is_key()) break;
  }
  KeyStep step = script_.front();
  script_.pop_front();
  if (step.kind == KeyStep::RESIZE && pc_) {
    PcConfig config = pc_->config();
    config.columns = step.columns;
    config.rows = step.rows;
    config.bytes_per_line = 0;
    pc_->set_screen(config);
  }
  return step.key;
}

bool SimHost::key_waiting() {
  for (;;) {
    shift_reads_ = 0;
    keyboard_asked();
    if (script_.empty()) return false;
    if (hidden_checks_ > 0) {
      --hidden_checks_;
      return false;
    }
    if (script_.front().is_key()) return true;
  }
}

std::vector<std::string> SimHost::font_directories() { return program_data_directories(); }

// The script is a timeline: a hold (shift:N, after:N) is used up by the
// reads it answers, and the words behind it come due only then.
void SimHost::keyboard_asked() {
  while (!script_.empty() && !script_.front().is_key() && shift_reads_ == 0 &&
         hidden_checks_ == 0) {
    KeyStep step = script_.front();
    script_.pop_front();
    if (step.kind == KeyStep::SNAP) snapshot(std::nullopt);
    if (step.kind == KeyStep::SHIFT) shift_reads_ = step.count;
    if (step.kind == KeyStep::AFTER) hidden_checks_ = step.count;
  }
}

void SimHost::snapshot(std::optional<int> exit) {
  ++snaps_;
  if (!pc_ || !monitor_ || !(files_.wants_snapshots() || capture_)) return;
  Snapshot s = take_snapshot(*pc_, *monitor_, snaps_, exit);
  if (files_.wants_snapshots()) files_.snapshot(s, *pc_);
  if (capture_) capture_->snapshots.push_back(std::move(s));
}

}  // namespace vokri
