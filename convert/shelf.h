// A shelf of files: folders walked, every file converted into the output
// folder (or surveyed) several at a time, and the count of what happened.
#pragma once

#include <ostream>

#include "convert/file_run.h"

namespace vokri::convert {

// --out-dir and --survey over the options' files and folders; returns the
// exit code.
int run_shelf(const RunContext& context, ByteSink& out, std::ostream& err);

}  // namespace vokri::convert
