// The loader: the input while it is open, and the line table it fills.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "text/text.h"

namespace vokri {

class Services;

// Slots 0..last_line hold the loaded lines; the slot after the last is empty.
using LineTable = std::array<const char*, kMaxLines>;

struct ProgramRecords {
  LineTable line_table{};
  int16_t last_line = -1;
  std::string display_name;
  // Owns the lines of line_table for the run; never changed after loading.
  std::vector<std::unique_ptr<char[]>> line_storage;
};

// The input while it is open: a named file, or standard input when `file`
// is empty. Read as DOS text mode reads: CR dropped, Ctrl-Z ends it.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
struct TextInput {
  std::unique_ptr<std::FILE, FileCloser> file;
  bool ended = false;  // the end, a Ctrl-Z or a read error was met
};

// What loading works on: standard input, the records it fills, the width
// that cuts the pieces.
struct Loader {
  Services& services;
  ProgramRecords& program;
  int16_t columns;
};

// The line buffer holds 255 bytes and its zero, whatever the screen width.
constexpr int kLineBufferBytes = 256;

// Next byte of the text after the text-mode translation; -1 at its end.
int read_text_byte(Services& services, TextInput& input);
// Bytes up to and including the next line feed, at most `limit`, zero
// terminated in `buffer`. Returns the number of bytes read; 0 at the end.
int read_piece(Services& services, TextInput& input, char* buffer, int limit);
// The piece size for the screen: `columns`, kept within the line buffer.
int piece_limit(int16_t columns);
// Fills line_table, last_line and the empty slot after the last line.
void load_text(const Loader& loader, TextInput& input);

}  // namespace vokri
