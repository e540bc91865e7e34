// The simulator's key script, and the host options around it.
//
// Input: the whole of it is one key script; its lines are also the
// simulator's command-line words.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "machine/host/sim/key_script.h"
#include "machine/host/sim/options.h"

namespace {

void check_script(std::string_view script) {
  try {
    for (const vokri::KeyStep& step : vokri::parse_key_script(script)) {
      if (step.count < 0 || step.count > 1000000000) vokri::fuzz::fail("count out of range");
      if (step.kind == vokri::KeyStep::KEY && step.count != 0) vokri::fuzz::fail("key count");
    }
  } catch (const vokri::KeyScriptError&) {
  }
}

void check_options(std::string_view input) {
  auto lines = vokri::fuzz::split_lines(input, SIZE_MAX);
  std::vector<std::string> args(lines.begin(), lines.end());
  try {
    vokri::SimOptions options = vokri::parse_sim_options(args);
    if (options.pc.columns < 0 || options.pc.rows < 0) vokri::fuzz::fail("negative screen");
  } catch (const vokri::SimOptionError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  check_script(input);
  check_options(input);
  return 0;
}
