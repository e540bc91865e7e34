// What the harnesses share: a whole run of the system on the emulated PC
// with the simulator's host, and the small readers of a harness's input.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/host/sim/key_script.h"
#include "machine/pc/pc.h"

namespace vokri::fuzz {

struct WholeRunSetup {
  PcConfig pc;
  std::map<std::string, std::string> env;
  std::vector<KeyStep> keys;
  std::string stdin_bytes;
  std::vector<std::string> words;
  bool snapshots = false;  // costly: most runs go without them
};

// Runs the system in vokri-sim's own session, with snapshots (to /dev/null)
// at every `snap` and at the end when asked for; returns the exit code, or
// nullopt when the PC can't have `setup.pc`. Aborts on a code the system
// never gives (anything but 0, 1 and the simulator's 124).
std::optional<int> run_whole(const WholeRunSetup& setup);

// Key-script words one by one; the words the parser refuses are dropped.
std::vector<KeyStep> parse_keys_leniently(std::string_view script);

// Words separated by spaces and tabs.
std::vector<std::string> split_words(std::string_view text);

// The first `count` lines of `data` (without their line feeds), then the
// rest; fewer pieces when the data has fewer lines.
std::vector<std::string_view> split_lines(std::string_view data, size_t count);

// A file in the process's own temporary directory, rewritten on each call;
// returns its path.
std::string write_temp_file(const std::string& name, std::string_view bytes);

[[noreturn]] void fail(const std::string& what);

}  // namespace vokri::fuzz
