// One file read (or surveyed, or written back), its form decided, what was
// done told in lines for standard error.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

#include "convert/converter.h"
#include "convert/output.h"
#include "convert/tables.h"
#include "text/opinion/opinion.h"

namespace vokri::convert {

struct Tables {
  ReadingTables reading;
  WritingTables writing;
};

enum class Outcome { CONVERTED, DOUBTFUL, NOT_DOS, FAILED };

struct FileJob {
  std::string input;   // a path, or "-" for standard input
  std::string name;    // the file as messages name it
  std::string output;  // the file to write (out-dir); empty: the shared output
};

struct FileResult {
  Outcome outcome = Outcome::CONVERTED;
  TextForm form = TextForm::DOS;  // of a text vokri doesn't read
  std::string messages;           // lines for standard error
  std::string survey;             // the survey's line for the file
};

struct RunContext {
  const ConvertOptions& options;
  const Tables& tables;
  int standard_input = 0;
  std::optional<struct stat> output_file;  // the shared output, when a file
};

FileResult run_file(const RunContext& context, const FileJob& job, Output& out);

}  // namespace vokri::convert
