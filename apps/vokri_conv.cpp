// vokri-conv: the texts vokri reads, as UTF-8 on standard output; and UTF-8
// written back into vokri's forms.
#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

#include "convert/converter.h"
#include "machine/host/common/charset.h"

namespace {

// Messages name files and repeat words from the command line: each line
// reaches the terminal filtered, as vokri filters what comes from outside.
class SafeLines : public std::streambuf {
 public:
  SafeLines(std::ostream& out, bool utf8) : out_(out), utf8_(utf8) {}
  ~SafeLines() override { flush_line(); }

 protected:
  int_type overflow(int_type c) override {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    line_.push_back(static_cast<char>(c));
    if (c == '\n') flush_line();
    return c;
  }

 private:
  void flush_line() {
    if (line_.empty()) return;
    out_ << vokri::terminal_safe_text(line_, utf8_) << std::flush;
    line_.clear();
  }
  std::ostream& out_;
  bool utf8_;
  std::string line_;
};

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_CTYPE, "");
  bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  SafeLines safe(std::cerr, utf8);
  std::ostream err(&safe);
  std::vector<std::string> args(argv + 1, argv + argc);
  vokri::convert::FdSink out(1);
  return vokri::convert::run_converter(args, out, err);
}
