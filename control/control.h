// Program control: start-up, options, loading, the exit codes.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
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

// The input while it is open: a named file, or standard input when `file`
// is empty. Read as DOS text mode reads: CR dropped, Ctrl-Z ends it.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
struct TextInput {
  std::unique_ptr<std::FILE, FileCloser> file;
  bool ended = false;  // the end, a Ctrl-Z or a read error was met
};

// The line buffer holds 255 bytes and its zero, whatever the screen width.
constexpr int kLineBufferBytes = 256;

// Next byte of the text after the text-mode translation; -1 at its end.
int read_text_byte(System& system, TextInput& input);
// Bytes up to and including the next line feed, at most `limit`, zero
// terminated in `buffer`. Returns the number of bytes read; 0 at the end.
int read_piece(System& system, TextInput& input, char* buffer, int limit);
// The piece size for the screen: `columns`, kept within the line buffer.
int piece_limit(int16_t columns);
// Fills line_table, last_line and the empty slot after the last line.
void load_text(System& system, TextInput& input);
// Command-line words from the last to the first; returns whether a file
// name was among them (then `input` is that file, opened).
bool apply_command_line(System& system, const std::vector<std::string>& words, TextInput& input);

// Writes the usage screen and ends the program with exit code 1.
[[noreturn]] void show_usage(System& system);

// Ends the program with `code`, through the services.
[[noreturn]] void end_program(System& system, int code);
// Writes a zero-terminated Shift_JIS text to standard output, byte by byte.
void console_print(System& system, std::string_view text);

}  // namespace vokri
