#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "control/load_text.h"
#include "control/options.h"
#include "control/system.h"
#include "machine/services.h"

namespace vokri {

namespace {

// '/' marks an option as on DOS, but here it also starts every absolute path:
// a word with a second '/' ("/home/me/a.txt"), or one that names something
// that exists ("/notes.txt"), is a file name.
bool is_option_word(const std::string& word) {
  if (word.empty()) return false;
  if (word.front() == '-') return true;
  if (word.front() != '/' || word.find('/', 1) != std::string::npos) return false;
  std::error_code error;
  return !std::filesystem::exists(word, error);
}

// Binary mode: the text store does the text-mode translation itself. A
// directory opens on some hosts but is no file to read, as on DOS.
std::FILE* open_input_file(const std::string& name) {
  std::error_code error;
  if (std::filesystem::is_directory(name, error)) {
    errno = EISDIR;
    return nullptr;
  }
  return std::fopen(name.c_str(), "rb");
}

void open_named_input(System& system, const std::string& name, TextInput& input) {
  std::FILE* file = open_input_file(name);
  if (file == nullptr) {
    console_print(system.services,
                  "Can't open file '" + name + "': " + file_error_reason(errno) + "\n");
    end_program(system.services, 1);
  }
  // The input it replaces is closed at once; nothing was read from it.
  input.file.reset(file);
  system.program.display_name = name;
}

}  // namespace

bool apply_command_line(System& system, const std::vector<std::string>& words, TextInput& input) {
  bool named = false;
  for (auto word = words.rbegin(); word != words.rend(); ++word) {
    if (is_option_word(*word)) {
      parse_option(system, std::string_view(*word).substr(1), *word);
    } else {
      open_named_input(system, *word, input);
      named = true;
    }
  }
  return named;
}

}  // namespace vokri
