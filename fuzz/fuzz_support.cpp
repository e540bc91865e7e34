/*
 * Turns a fuzzer's raw bytes into a simulator run and stops the process when an expectation
 * breaks. The splitters cut the input into lines and words, the key reader parses word by word,
 * and run_whole passes the assembled set-up to a session. A broken expectation ends in fail(),
 * which aborts so that the fuzzer records a crash.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "machine/host/sim/session.h"

namespace vokri::fuzz {

std::optional<int> run_whole(const WholeRunSetup& setup) {
  SimOptions options;
  options.pc = setup.pc;
  options.env = setup.env;
  options.keys = setup.keys;
  options.words = setup.words;
  if (setup.snapshots) options.dump_file = "/dev/null";
  std::optional<SimSession> session;
  try {
    // The optional lets the session outlive the try, so only a SimOptionError from building it
    // becomes nullopt; one from run() would escape.
    session.emplace(options, setup.stdin_bytes);
  } catch (const SimOptionError&) {
    return std::nullopt;
  }
  int code = session->run();
  if (code != 0 && code != 1 && code != kExitKeysRanOut) {
    fail("exit code " + std::to_string(code));
  }
  return code;
}

std::vector<KeyStep> parse_keys_leniently(std::string_view script) {
  std::vector<KeyStep> steps;
  for (const std::string& word : split_words(script)) {
    try {
      for (const KeyStep& step : parse_key_script(word)) steps.push_back(step);
    } catch (const KeyScriptError&) {
    }
  }
  return steps;
}

std::vector<std::string> split_words(std::string_view text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
    // Trailing blanks leave start at the end of the text, and no empty word is added.
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

std::vector<std::string_view> split_lines(std::string_view data, size_t count) {
  std::vector<std::string_view> pieces;
  while (pieces.size() < count) {
    size_t end = data.find('\n');
    if (end == std::string_view::npos) break;
    pieces.push_back(data.substr(0, end));
    data.remove_prefix(end + 1);
  }
  // The rest is added even when empty, so callers can count on one piece: "a\n" gives "a" and "".
  pieces.push_back(data);
  return pieces;
}

namespace {

struct TempDir {
  TempDir() {
    path = (std::filesystem::temp_directory_path() / "vokri-fuzz-XXXXXX").string();
    if (!mkdtemp(path.data())) fail("mkdtemp failed");
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::string path;
};

}  // namespace

std::string write_temp_file(const std::string& name, std::string_view bytes) {
  // Made on the first call and removed at normal exit; abort() skips the destructor.
  static const TempDir dir;
  std::string path = dir.path + "/" + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) fail("can't write " + path);
  return path;
}

void fail(const std::string& what) {
  std::fprintf(stderr, "vokri fuzz: %s\n", what.c_str());
  std::abort();
}

}  // namespace vokri::fuzz
