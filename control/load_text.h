// The loader: the input while it is open, and the store that reads it.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "machine/services.h"
#include "text/text_store.h"

namespace vokri {

class Services;

struct ProgramRecords {
  // The text as DOS text mode reads it, read as far as it is looked at.
  std::shared_ptr<TextStore> text;
  std::string display_name;
  bool mode_detected = false;  // no option word chose the text mode
};

// The input while it is open: a named file, or standard input when `file`
// is empty. Read as DOS text mode reads: CR dropped, Ctrl-Z ends it.
struct TextInput {
  OwnedFile file;
};

// What loading works on: standard input and the records it fills.
struct Loader {
  Services& services;
  ProgramRecords& program;
};

// The store over the input: a named file stays open in it and is read as
// far as it is needed (read again where it can be); standard input is read
// as it is needed and kept.
void load_text(const Loader& loader, TextInput& input);

}  // namespace vokri
