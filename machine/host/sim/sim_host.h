// The PC's world in the simulator: keys from the script, standard input and
// the environment from the options, console and printer bytes and
// snapshots to files.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "machine/host/common/code_pages.h"
#include "machine/host/monitor/monitor.h"
#include "machine/host/sim/files.h"
#include "machine/host/sim/key_script.h"
#include "machine/host/sim/options.h"
#include "machine/host/sim/snapshot.h"
#include "machine/pc/pc.h"

namespace vokri {

// What a run handed out, kept in memory for a caller in the same process.
struct SimCapture {
  std::string console;  // every standard-output byte
  std::string printer;
  std::vector<Snapshot> snapshots;  // one per snap, and the last one
};

class SimHost final : public PcHost {
 public:
  SimHost(const SimOptions& options, std::string stdin_bytes, SimFiles& files);

  // Snapshots read the PC through the monitor of the system's font; both
  // come to life after the host.
  void attach(Pc& pc, Monitor& monitor);
  // The system has ended with `code`: the snaps whose turn had come, then
  // the last snapshot.
  void finish(int code);
  // Also keeps every output byte and snapshot in `capture`.
  void keep(SimCapture& capture) { capture_ = &capture; }

  void console_output(uint8_t byte) override;
  std::optional<std::string> environment(const std::string& name) override;
  int standard_input() override;
  uint8_t shift_flags() override;
  PcKey wait_key() override;
  bool key_waiting() override;
  void printer_output(uint8_t byte) override;
  uint16_t code_page_code(char32_t character, CodePage page) override {
    return code_pages_.code(character, page);
  }
  std::vector<std::string> font_directories() override;

 private:
  // Carries out the directives at the front of the script that are due.
  void keyboard_asked();
  void snapshot(std::optional<int> exit);

  std::map<std::string, std::string> env_;
  std::string stdin_;
  size_t stdin_pos_ = 0;
  std::deque<KeyStep> script_;
  int shift_reads_ = 0;    // Shift held for this many more reads
  int hidden_checks_ = 0;  // the next key stays unseen for this many checks
  int snaps_ = 0;
  SimFiles& files_;
  Pc* pc_ = nullptr;
  Monitor* monitor_ = nullptr;
  SimCapture* capture_ = nullptr;
  CodePages code_pages_;
};

}  // namespace vokri
