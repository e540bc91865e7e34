// The simulator's command line: host options, then "--" and the system's
// own words.
#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "machine/host/sim/key_script.h"
#include "machine/pc/pc.h"

namespace vokri {

struct SimOptions {
  PcConfig pc;
  std::map<std::string, std::string> env;
  std::vector<KeyStep> keys;
  std::optional<std::string> stdin_file;
  std::optional<std::string> stdout_file;
  std::optional<std::string> printer_file;
  std::optional<std::string> dump_file;
  std::optional<std::string> png_prefix;
  std::vector<std::string> words;  // the system's command line, unchanged
  bool help = false;
};

// Unusable host options; the simulator ends with 125.
struct SimOptionError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

constexpr int kExitHostOptions = 125;
constexpr int kExitKeysRanOut = 124;

// `args` without the program's own name.
SimOptions parse_sim_options(const std::vector<std::string>& args);

extern const char kSimUsage[];

}  // namespace vokri
