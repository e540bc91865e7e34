#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "convert/converter.h"
#include "convert/decoder.h"
#include "convert/piece_detection.h"

#ifndef VOKRI_VERSION
#define VOKRI_VERSION "0"
#endif

namespace vokri::convert {

namespace {

constexpr size_t kInputBlock = 256 << 10;
constexpr size_t kOutputBlock = 1 << 20;
constexpr char kReplacement[] = "\xEF\xBF\xBD";

constexpr char kUsage[] =
    "usage: vokri-conv [-an|-ks|-kw] [-o|-jh] [--replace] [--verbose] [FILE ...]\n"
    "       vokri-conv --to an|kw|ks [-o|-jh] [--replace] [--verbose] [FILE ...]\n"
    "Writes each text to standard output as UTF-8, read as vokri reads it; no\n"
    "FILE or '-' is standard input.\n"
    "  -an, -ks, -kw  the text mode (default: what vokri picks on an 80-column screen)\n"
    "  -o, -jh        marker style 1 ([ ]) or 2 ({ }); style 0 is [: :]\n"
    "  --to FORM      read UTF-8 and write FORM: an (Shift_JIS with Hangul between\n"
    "                 markers), kw (Hangul font codes), ks (EUC-KR)\n"
    "  --replace      a bad character becomes U+FFFD (or '?'), counted, exit 0\n"
    "  --verbose      tell on standard error what was picked for each file\n"
    "  --help, --version\n"
    "Exit status: 0 done, 1 a bad character or an unreadable file, 2 unusable words.\n";

// Output gathered into large blocks.
class Output {
 public:
  explicit Output(ByteSink& sink) : sink_(sink) { buffer_.resize(kOutputBlock); }
  // Room for `size` bytes and 4 more.
  char* reserve(size_t size) {
    if (used_ + size + 4 > kOutputBlock) flush();
    if (size + 4 > buffer_.size()) buffer_.resize(size + 4);
    return buffer_.data() + used_;
  }
  void commit(size_t size) { used_ += size; }
  void append(const char* bytes, size_t size) {
    std::memcpy(reserve(size), bytes, size);
    commit(size);
  }
  bool flush() {
    if (used_ > 0 && !sink_.write(buffer_.data(), used_)) failed_ = true;
    used_ = 0;
    return !failed_;
  }
  bool failed() const { return failed_; }

 private:
  ByteSink& sink_;
  std::vector<char> buffer_;
  size_t used_ = 0;
  bool failed_ = false;
};

std::string hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*x", digits, value);
  return text;
}

std::string describe(const BadCharacter& bad, const uint8_t* p) {
  switch (bad.kind) {
    case BadKind::pair:
      return "invalid pair " + hex(p[0], 2) + " " + hex(p[1], 2);
    case BadKind::lead_without_trail:
      return "lead byte " + hex(p[0], 2) + " without its trail";
    case BadKind::code_outside_table:
      return "Hangul code " + hex(static_cast<unsigned>(p[0] << 8 | p[1]), 4) +
             " outside the code block table";
    default:
      return "invalid byte " + hex(p[0], 2);
  }
}

struct FileRun {
  const ConvertOptions& options;
  const std::string& name;
  Output& out;
  std::ostream& err;
  uint64_t replaced = 0;
};

void report_bad(const FileRun& run, const TextSource& source, size_t at, const BadCharacter& bad) {
  run.err << run.name << ":" << source.line_of(at) << ": " << describe(bad, source.data() + at)
          << " at offset " << source.offset_of(at) << "\n";
}

void report_replaced(const FileRun& run) {
  if (run.replaced > 0)
    run.err << run.name << ": " << run.replaced << " bad character"
            << (run.replaced == 1 ? "" : "s") << " replaced\n";
}

bool read_text(FileRun& run, const ReadingTables& tables, int fd) {
  TextSource source(fd, kInputBlock);
  int16_t mode = run.options.text_mode;
  if (mode == MODE_AUTO) mode = detect_mode(source);
  if (run.options.verbose)
    run.err << run.name << ": " << mode_name(mode)
            << (run.options.text_mode == MODE_AUTO ? " (detected)" : "") << ", marker style "
            << run.options.marker_style << "\n";
  Decoder decoder(tables, mode, run.options.marker_style);
  for (;;) {
    if (source.size() <= Decoder::kLookahead) source.fill();
    bool final = source.ended();
    if (final && source.size() == 0) break;
    // Bad characters replaced move `at` on within the bytes held.
    size_t at = 0;
    for (;;) {
      size_t left = source.size() - at;
      char* o = run.out.reserve(3 * left);
      Decoder::Result r = decoder.decode(source.data() + at, left, final, o);
      run.out.commit(r.written);
      if (r.bad.kind == BadKind::none) {
        at += r.read;
        break;
      }
      if (!run.options.replace) {
        report_bad(run, source, at + r.bad.at, r.bad);
        return false;
      }
      run.out.append(kReplacement, 3);
      ++run.replaced;
      at += r.bad.at + r.bad.length;
    }
    source.consume(at);
  }
  if (source.failed()) run.err << run.name << ": read error\n";
  report_replaced(run);
  return !source.failed();
}

bool write_form(FileRun& run, const ReadingTables& reading, const WritingTables& writing, int fd) {
  TextSource source(fd, kInputBlock, false);
  if (run.options.verbose)
    run.err << run.name << ": UTF-8 to "
            << (*run.options.to == Form::an   ? "an"
                : *run.options.to == Form::kw ? "kw"
                                              : "ks")
            << ", marker style " << run.options.marker_style << "\n";
  Encoder encoder(reading, writing, *run.options.to, run.options.marker_style, run.options.replace);
  std::string bytes;
  for (;;) {
    if (source.size() <= 4) source.fill();
    bool final = source.ended();
    source.consume(encoder.encode(source, final, bytes));
    if (encoder.problem() || (final && source.size() == 0)) break;
    if (bytes.size() >= kOutputBlock) {
      run.out.append(bytes.data(), bytes.size());
      bytes.clear();
    }
  }
  encoder.finish(bytes);
  run.out.append(bytes.data(), bytes.size());
  if (const auto& problem = encoder.problem()) {
    run.err << run.name << ":" << problem->line << ": " << problem->what << " at offset "
            << problem->offset << "\n";
    return false;
  }
  run.replaced = encoder.replaced();
  if (source.failed()) run.err << run.name << ": read error\n";
  report_replaced(run);
  return !source.failed();
}

struct Tables {
  ReadingTables reading;
  WritingTables writing;
};

bool run_file(const ConvertOptions& options, const Tables& tables, const std::string& file,
              Output& out, std::ostream& err, int standard_input) {
  bool is_stdin = file == "-";
  const std::string name = is_stdin ? "(standard input)" : file;
  int fd = is_stdin ? standard_input : ::open(file.c_str(), O_RDONLY);
  if (fd < 0) {
    err << "vokri-conv: " << file << ": " << std::strerror(errno) << "\n";
    return false;
  }
  FileRun run{options, name, out, err};
  bool ok = options.to ? write_form(run, tables.reading, tables.writing, fd)
                       : read_text(run, tables.reading, fd);
  if (!is_stdin) ::close(fd);
  return ok;
}

}  // namespace

bool FdSink::write(const char* bytes, size_t size) {
  while (size > 0) {
    ssize_t put = ::write(fd_, bytes, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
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
  Output out(sink);
  if (options->help || options->version) {
    const char* text = options->help ? kUsage : "vokri-conv " VOKRI_VERSION "\n";
    out.append(text, std::strlen(text));
    return out.flush() ? 0 : 1;
  }
  Tables tables;
  try {
    tables.reading = make_reading_tables(builtin_code_block_table());
    if (options->to) tables.writing = make_writing_tables(tables.reading);
  } catch (const std::runtime_error& e) {
    err << "vokri-conv: " << e.what() << "\n";
    return 1;
  }
  bool ok = true;
  for (const std::string& file : options->files) {
    ok = run_file(*options, tables, file, out, err, standard_input);
    if (!ok || out.failed()) break;
  }
  if (!out.flush()) {
    err << "vokri-conv: can't write the output\n";
    return 1;
  }
  return ok ? 0 : 1;
}

}  // namespace vokri::convert
