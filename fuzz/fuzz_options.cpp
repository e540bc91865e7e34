// The option words: VOKRI's value and the command line, through the same
// entry points as the start-up, on a probed screen.
//
// Input: VOKRI's value on the first line (an empty line leaves it unset),
// then one command-line word a line. Words that name devices are left out:
// a file name opens the file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "control/system.h"
#include "fuzz/fuzz_support.h"
#include "machine/host/sim/files.h"
#include "machine/host/sim/sim_host.h"

namespace {

using vokri::System;

// What the options may leave behind, whatever the words.
void check_settings(const System& system) {
  const vokri::Settings& s = system.settings;
  if (s.marker_style < 0 || s.marker_style > 2) vokri::fuzz::fail("marker style");
  if (s.text_mode < vokri::MODE_AUTO || s.text_mode > vokri::MODE_KS ||
      s.text_mode == vokri::MODE_TEXT) {
    vokri::fuzz::fail("text mode");
  }
  if (s.tab_width == 0) vokri::fuzz::fail("tab width 0");
  if (s.printer_kind < vokri::PRINTER_NONE || s.printer_kind > vokri::PRINTER_ESCP) {
    vokri::fuzz::fail("printer kind");
  }
  if (s.vtext_mode != 0 && s.vtext_mode != 1) vokri::fuzz::fail("vtext mode");
}

void apply_words(System& system, const std::vector<std::string_view>& lines) {
  vokri::probe_screen(system);
  vokri::read_env_options(system);
  std::vector<std::string> words(lines.begin() + 1, lines.end());
  vokri::TextInput input;
  vokri::apply_command_line(system, words, input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input.find("dev/") != std::string_view::npos ||
      input.find("proc/") != std::string_view::npos) {
    return 0;
  }
  auto lines = vokri::fuzz::split_lines(input, SIZE_MAX);
  vokri::SimOptions options;
  if (!lines[0].empty()) options.env["VOKRI"] = std::string(lines[0]);
  vokri::SimFiles files(options);
  vokri::SimHost host(options, "", files);
  vokri::Pc pc(options.pc, host);
  auto system = std::make_unique<System>(pc);
  try {
    apply_words(*system, lines);
  } catch (const vokri::ProgramEnd& end) {
    if (end.code != 1) vokri::fuzz::fail("options ended with " + std::to_string(end.code));
    return 0;
  }
  check_settings(*system);
  return 0;
}
