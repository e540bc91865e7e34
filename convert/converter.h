// vokri-conv: texts in vokri's forms as UTF-8 on standard output, and
// UTF-8 written back into a legacy form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "convert/encoder.h"

namespace vokri::convert {

// Where the output goes, in large blocks. False when a write failed.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual bool write(const char* bytes, size_t size) = 0;
};

class FdSink : public ByteSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  bool write(const char* bytes, size_t size) override;
  int error() const { return error_; }  // errno of a failed write
  int fd() const { return fd_; }

 private:
  int fd_;
  int error_ = 0;
};

struct ConvertOptions {
  int16_t text_mode = MODE_AUTO;
  int16_t marker_style = 0;
  std::optional<Form> to;
  bool style_chosen = false;  // -o or -jh: with a mode word, nothing is guessed
  bool replace = false;
  bool verbose = false;
  std::optional<std::string> out_dir;  // each file converted into it
  bool survey = false;                 // nothing converted: each file's form told
  bool json = false;                   // the survey as JSON lines
  bool force = false;                  // an existing output is replaced
  unsigned jobs = 0;                   // files at once; 0: the cores
  bool help = false;
  bool version = false;
  std::vector<std::string> files;  // "-" is standard input
};

// Nothing when the words are unusable; the complaint is in `error`.
std::optional<ConvertOptions> parse_convert_options(const std::vector<std::string>& args,
                                                    std::string& error);

// `args` without the program's name; returns the exit code: 0, 1 after a
// bad character, a file that can't be read, a doubtful reading or a text
// of another form, 2 for unusable words.
int run_converter(const std::vector<std::string>& args, ByteSink& out, std::ostream& err,
                  int standard_input = 0);

}  // namespace vokri::convert
