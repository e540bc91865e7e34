/*
 * Carries one run from the arguments to the exit code, and holds the sink that writes to a file
 * descriptor. run_converter answers --help and --version before it builds the tables, then shares
 * one RunContext with whichever path runs: run_shelf for --out-dir and --survey, run_stream
 * otherwise. run_stream sends its files in order through a single Output, so their texts follow
 * one another in the sink while messages go to the error stream.
 */
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "convert/converter.h"
#include "convert/file_run.h"
#include "convert/shelf.h"

#ifndef VOKRI_VERSION
// Stands in when the build defines no version; it must be a string literal, because --version
// joins it to its neighbours at compile time.
#define VOKRI_VERSION "0"
#endif

namespace vokri::convert {

namespace {

constexpr char kUsage[] =
    "usage: vokri-conv [-an|-ks|-kw] [-o|-jh] [--replace] [--verbose] [FILE ...]\n"
    "       vokri-conv --out-dir DIR [--force] [--jobs N] [-an|-ks|-kw] [-o|-jh] FILE|FOLDER ...\n"
    "       vokri-conv --survey [--json] [--jobs N] FILE|FOLDER ...\n"
    "       vokri-conv --to an|kw|ks [-o|-jh] [--replace] [--verbose] [FILE ...]\n"
    "Writes each text to standard output as UTF-8, read as vokri reads it; no\n"
    "FILE or '-' is standard input. Without a mode or style word each text's form\n"
    "is guessed as vokri guesses it, then checked by reading its start in every\n"
    "form: a clear better reading is taken and told, a doubtful one warned of,\n"
    "and UTF-8, CP949, Johab and binary files are not converted.\n"
    "  -an, -ks, -kw  the text mode; nothing is guessed\n"
    "  -o, -jh        marker style 1 ([ ]) or 2 ({ }); style 0 is [: :]\n"
    "  --out-dir DIR  each file into DIR under its own name (a folder's files\n"
    "                 under their paths in it); never over a file there\n"
    "  --force        with --out-dir: replace files already there\n"
    "  --jobs N       with --out-dir or --survey: N files at once (default: the cores)\n"
    "  --survey       convert nothing; one line a file: form, how sure, size, lines,\n"
    "                 bad characters and how to read it (--json: JSON lines)\n"
    "  --to FORM      read UTF-8 and write FORM: an (Shift_JIS with Hangul between\n"
    "                 markers), kw (Hangul font codes), ks (EUC-KR)\n"
    "  --replace      a bad character becomes U+FFFD (or '?'), counted, exit 0\n"
    "  --verbose      tell on standard error how each file was read\n"
    "  --help, --version\n"
    "Exit status: 0 done, 1 a bad character, an unreadable file, a doubtful form or a\n"
    "text of another form, 2 unusable words.\n";

// The output file itself, where there is one: an input that is it is
// never read.
std::optional<struct stat> output_file(ByteSink& sink) {
  // Only an FdSink has a descriptor to ask about; another sink, a pipe or a terminal gives
  // nothing.
  auto* fd_sink = dynamic_cast<FdSink*>(&sink);
  struct stat st {};
  if (fd_sink == nullptr || ::fstat(fd_sink->fd(), &st) != 0 || !S_ISREG(st.st_mode))
    return std::nullopt;
  return st;
}

int run_stream(const RunContext& c, ByteSink& sink, std::ostream& err) {
  Output out(sink);
  bool clean = true;
  for (const std::string& file : c.options.files) {
    const std::string name = file == "-" ? "(standard input)" : file;
    // The empty output name sends the text to the shared `out`.
    FileResult r = run_file(c, {file, name, ""}, out);
    err << r.messages;
    clean &= r.outcome == Outcome::CONVERTED;
    // A failed file ends the run and later ones aren't read; a doubtful text or one of another
    // form only makes the exit code 1.
    if (r.outcome == Outcome::FAILED || out.failed()) break;
  }
  // Reached after a break too, so text gathered before a failure is still written; it also reports
  // a write that failed earlier.
  if (!out.flush()) {
    auto* fd_sink = dynamic_cast<FdSink*>(&sink);
    err << "vokri-conv: standard output: "
        << (fd_sink && fd_sink->error() ? std::strerror(fd_sink->error()) : "can't write") << "\n";
    return 1;
  }
  return clean ? 0 : 1;
}

}  // namespace

bool FdSink::write(const char* bytes, size_t size) {
  // A write may take only part: of 10 bytes with 6 taken, the next round offers the remaining 4.
  while (size > 0) {
    ssize_t put = ::write(fd_, bytes, size);
    // Interrupted by a signal before anything was written, so the same bytes are offered again.
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      // A return of 0 sets no errno, so ENOSPC gives the message a reason.
      error_ = put < 0 ? errno : ENOSPC;
      return false;
    }
    bytes += put;
    size -= static_cast<size_t>(put);
  }
  return true;
}

int run_converter(const std::vector<std::string>& args, ByteSink& sink, std::ostream& err,
                  int standard_input) {
  std::string error;
  auto options = parse_convert_options(args, error);
  if (!options) {
    err << "vokri-conv: " << error << "\n" << kUsage;
    return 2;
  }
  if (options->help || options->version) {
    Output out(sink);
    const char* text = options->help ? kUsage : "vokri-conv " VOKRI_VERSION "\n";
    out.append(text, std::strlen(text));
    return out.flush() ? 0 : 1;
  }
  Tables tables;
  try {
    // Needed with --to as well, because the writing tables are made by inverting the reading ones.
    tables.reading = make_reading_tables(builtin_code_block_table());
    if (options->to) tables.writing = make_writing_tables(tables.reading);
  } catch (const std::runtime_error& e) {
    err << "vokri-conv: " << e.what() << "\n";
    return 1;
  }
  // The context keeps references to the options and tables, so both must outlive the run; as
  // locals of this function they do.
  RunContext context{*options, tables, standard_input, output_file(sink)};
  if (options->out_dir || options->survey) return run_shelf(context, sink, err);
  return run_stream(context, sink, err);
}

}  // namespace vokri::convert
