/*
 * Runs a System on an emulated Pc whose host calls are answered from prepared environment values,
 * input bytes and a key script. The chained setters fill those before run() builds the machine and
 * hands over control; from then on the program pulls its keys through the PcHost overrides. Script
 * steps that are not keys take effect inside those keyboard calls, and captured screens collect in
 * screens.
 */
#include "tests/whole/whole_run.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace vokri::testing {

WholeRun::WholeRun(PcConfig config) : config_(config) {}

WholeRun& WholeRun::env(const std::string& name, const std::string& value) {
  env_[name] = value;
  return *this;
}

WholeRun& WholeRun::stdin_text(const std::string& bytes) {
  stdin_ = bytes;
  return *this;
}

WholeRun& WholeRun::keys(const std::string& script) {
  for (const KeyStep& step : parse_key_script(script)) script_.push_back(step);
  return *this;
}

int WholeRun::run(const std::vector<std::string>& words) {
  // Each object is built from an earlier one, so the order matters; they outlive the call, so a
  // test can inspect them.
  pc = std::make_unique<Pc>(config_, *this);
  system = std::make_unique<System>(*pc);
  monitor_ = std::make_unique<Monitor>(system->font);
  int code = run_system(*system, words);
  take_screen();
  return code;
}

std::optional<std::string> WholeRun::environment(const std::string& name) {
  auto it = env_.find(name);
  if (it == env_.end()) return std::nullopt;
  return it->second;
}

int WholeRun::standard_input() {
  if (stdin_pos_ >= stdin_.size()) return stdin_fails_ ? kReadError : -1;
  return static_cast<uint8_t>(stdin_[stdin_pos_++]);
}

void WholeRun::maybe_snap() {
  // Uses up the steps ahead of the next key: with "snap Esc" the screen is taken at the first
  // keyboard call, before Esc is handed out.
  while (!script_.empty() && script_.front().kind != KeyStep::KEY) {
    const KeyStep& step = script_.front();
    if (step.kind == KeyStep::SNAP) take_screen();
    if (step.kind == KeyStep::SHIFT) shift_reads_ = step.count;
    script_.pop_front();
  }
}

uint8_t WholeRun::shift_flags() {
  maybe_snap();
  if (shift_reads_ > 0) {
    --shift_reads_;
    return 0x02;
  }
  return 0;
}

PcKey WholeRun::wait_key() {
  maybe_snap();
  // maybe_snap() leaves either an empty script or a key at the front, so front() is valid past
  // this check.
  if (script_.empty()) throw ProgramEnd{124};
  PcKey key = script_.front().key;
  script_.pop_front();
  return key;
}

bool WholeRun::key_waiting() {
  maybe_snap();
  return !script_.empty();
}

void WholeRun::take_screen() {
  Screen screen;
  MonitorReading reading = monitor_->read(*pc);
  screen.text = rows_text(reading.console);
  screen.glyphs = reading.glyphs;
  screen.view = rows_text(reading.view);
  for (int r = 0; r < pc->rows(); ++r) {
    std::vector<uint8_t> row;
    for (int c = 0; c < pc->columns(); ++c) row.push_back(pc->cell(r, c).attribute);
    screen.attributes.push_back(row);
  }
  screens.push_back(std::move(screen));
}

TempFile::TempFile(const std::string& name, const std::string& bytes) {
  std::string pattern = (std::filesystem::temp_directory_path() / "vokri-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  dir_ = pattern;
  path_ = dir_ + "/" + name;
  std::ofstream out(path_, std::ios::binary);
  out << bytes;
}

TempFile::~TempFile() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

}  // namespace vokri::testing
