// The loader: the input while it is open, and the text it reads whole.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace vokri {

class Services;

struct ProgramRecords {
  // The whole text as DOS text mode reads it; never changed after loading.
  std::string text;
  std::string display_name;
  bool mode_detected = false;  // no option word chose the text mode
};

// The input while it is open: a named file, or standard input when `file`
// is empty. Read as DOS text mode reads: CR dropped, Ctrl-Z ends it.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
struct TextInput {
  std::unique_ptr<std::FILE, FileCloser> file;
  bool ended = false;   // the end, a Ctrl-Z or a read error was met
  bool failed = false;  // a read error: the text can't be shown as it is
};

// What loading works on: standard input and the records it fills.
struct Loader {
  Services& services;
  ProgramRecords& program;
};

// Next byte of standard input after the text-mode translation; -1 at its end
// (and after a read error, which sets `failed`).
int read_text_byte(Services& services, TextInput& input);
// Appends `size` bytes of the input as text mode reads them; returns false
// once a Ctrl-Z has ended the text.
bool append_text(std::string& text, const char* bytes, std::size_t size);
// The same for bytes already in `text`, in place.
bool keep_as_text(std::string& text);
// Reads the whole input into the text, as far as memory holds it.
void load_text(const Loader& loader, TextInput& input);

}  // namespace vokri
