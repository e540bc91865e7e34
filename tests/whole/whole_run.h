// Runs the whole system in-process on an emulated PC with a key script, and
// keeps what a test looks at afterwards: exit code, console and printer
// bytes, and the screen as it was at each key read that a test asked for.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "control/system.h"
#include "machine/host/common/code_pages.h"
#include "machine/host/monitor/monitor.h"
#include "machine/host/sim/key_script.h"
#include "machine/pc/pc.h"

namespace vokri::testing {

struct Screen {
  std::vector<std::string> text;  // rows decoded to UTF-8
  std::vector<RecognisedGlyph> glyphs;
  std::vector<std::string> view;
  uint8_t attribute(int row, int column) const {
    return attributes[static_cast<size_t>(row)][static_cast<size_t>(column)];
  }
  std::vector<std::vector<uint8_t>> attributes;
};

class WholeRun : public PcHost {
 public:
  explicit WholeRun(PcConfig config = {});

  WholeRun& env(const std::string& name, const std::string& value);
  WholeRun& stdin_text(const std::string& bytes);
  // Keys in the simulator's key-script words ("PgDn Down F1 t snap Esc"); a
  // snap takes a Screen. after:N holds nothing here.
  WholeRun& keys(const std::string& script);
  // Runs the system; returns its exit code (124: it waited for a key
  // after the script ran out).
  int run(const std::vector<std::string>& words);

  std::string console;  // every standard-output byte
  std::string printer;
  std::vector<Screen> screens;  // one per "snap", and the last one at the end
  std::unique_ptr<Pc> pc;
  std::unique_ptr<System> system;

  // PcHost
  void console_output(uint8_t byte) override { console.push_back(static_cast<char>(byte)); }
  std::optional<std::string> environment(const std::string& name) override;
  int standard_input() override;
  uint8_t shift_flags() override;
  PcKey wait_key() override;
  bool key_waiting() override;
  void printer_output(uint8_t byte) override { printer.push_back(static_cast<char>(byte)); }
  uint16_t code_page_code(char32_t character, CodePage page) override {
    return code_pages_.code(character, page);
  }

 private:
  void take_screen();
  void maybe_snap();
  PcConfig config_;
  std::map<std::string, std::string> env_;
  std::string stdin_;
  size_t stdin_pos_ = 0;
  std::deque<KeyStep> script_;
  int shift_reads_ = 0;
  std::unique_ptr<Monitor> monitor_;
  CodePages code_pages_;
};

// A file in a fresh temporary directory, removed with the object.
class TempFile {
 public:
  TempFile(const std::string& name, const std::string& bytes);
  ~TempFile();
  const std::string& path() const { return path_; }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
  std::string path_;
};

}  // namespace vokri::testing
