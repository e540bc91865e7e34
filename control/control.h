// Program control: start-up, options, loading, the exit codes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vokri {

struct System;
class Services;

constexpr int kMaxLines = 1000;

// Slots 0..last_line hold the loaded lines; the slot after the last is empty.
using LineTable = std::array<const char*, kMaxLines>;

struct Settings {
  int16_t printer_kind = 0;               // PRINTER_NONE
  char font_file_name[40] = "han16.bm";   // at most 39 characters
  int16_t marker_style = 0;
  int16_t text_mode = -1;                 // MODE_AUTO
  int16_t tab_width = 8;
  int16_t vtext_mode = 0;
};

struct ProgramRecords {
  LineTable line_table{};
  int16_t last_line = -1;
  std::string display_name;
  // Owns the lines of line_table for the run; never changed after loading.
  std::vector<std::unique_ptr<char[]>> line_storage;
};

// Runs the whole system on `services` with the command-line words (without
// the program's own name). Returns the exit code.
int vokri_main(Services& services, const std::vector<std::string>& words);

// The same on a System the caller owns (tests look at it afterwards).
int run_system(System& system, const std::vector<std::string>& words);

void read_env_options(System& system);
// `word` is the option word without its marking '-' or '/' (environment
// words whole); `as_typed` is the word as the user wrote it, for messages.
void parse_option(System& system, std::string_view word, std::string_view as_typed);

// Ends the program with `code`, through the services.
[[noreturn]] void end_program(System& system, int code);
// Writes a zero-terminated Shift_JIS text to standard output, byte by byte.
void console_print(System& system, std::string_view text);

}  // namespace vokri
