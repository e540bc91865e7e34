// A whole run of the system on the emulated PC: geometry, command line,
// VOKRI, key script and text all from the input.
//
// Input: four lines, then the text.
//   host words: CxR[xH], palmtop, bpl:N, start:N, dump (snapshots),
//     path:PATH (the system's PATH, where it looks for the font)
//   the command line; the word "@" names a file that holds the text
//   VOKRI's value (an empty line leaves it unset)
//   the key script (words the parser refuses are dropped)
//   the text: standard input, and the file behind "@"
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"

namespace {

using vokri::fuzz::WholeRunSetup;

int number(std::string_view digits) {
  int value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value;
}

// "CxR" or "CxRxH"; what is missing keeps the default.
void read_screen(std::string_view word, vokri::PcConfig& pc) {
  size_t x1 = word.find('x');
  pc.columns = number(word.substr(0, x1));
  if (x1 == std::string_view::npos) return;
  size_t x2 = word.find('x', x1 + 1);
  pc.rows = number(word.substr(x1 + 1, x2 - x1 - 1));
  if (x2 != std::string_view::npos) pc.cell_height = number(word.substr(x2 + 1));
}

void read_host_words(std::string_view line, WholeRunSetup& setup) {
  vokri::PcConfig& pc = setup.pc;
  bool height_given = false;
  for (const std::string& word : vokri::fuzz::split_words(line)) {
    std::string_view w = word;
    if (w == "palmtop") {
      pc.palmtop = true;
    } else if (w.starts_with("path:")) {
      setup.env["PATH"] = std::string(w.substr(5));
    } else if (w == "dump") {
      setup.snapshots = true;
    } else if (w.starts_with("bpl:")) {
      pc.bytes_per_line = number(w.substr(4));
    } else if (w.starts_with("start:")) {
      pc.vram_start = static_cast<uint16_t>(number(w.substr(6)));
    } else if (!w.empty() && w[0] >= '0' && w[0] <= '9') {
      read_screen(w, pc);
      height_given = w.find('x') != w.rfind('x');
    }
  }
  if (pc.palmtop && !height_given) pc.cell_height = 8;
}

// Names that reach the fuzzer's own terminal or standard input would block.
bool names_a_device(std::string_view text) {
  return text.find("dev/") != std::string_view::npos ||
         text.find("proc/") != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  auto parts = vokri::fuzz::split_lines(input, 4);
  if (parts.size() < 5 || names_a_device(parts[0]) || names_a_device(parts[1]) ||
      names_a_device(parts[2])) {
    return 0;
  }
  WholeRunSetup setup;
  read_host_words(parts[0], setup);
  // Big screens only make each run slower.
  if (setup.pc.columns > 512 || setup.pc.rows > 128) return 0;
  setup.words = vokri::fuzz::split_words(parts[1]);
  for (std::string& word : setup.words) {
    if (word == "@") word = vokri::fuzz::write_temp_file("text.txt", parts[4]);
  }
  if (!parts[2].empty()) setup.env["VOKRI"] = std::string(parts[2]);
  setup.keys = vokri::fuzz::parse_keys_leniently(parts[3]);
  setup.stdin_bytes = std::string(parts[4]);
  vokri::fuzz::run_whole(setup);
  return 0;
}
