// An output stream's buffer that hands each line on through
// terminal_safe_text: for messages that name files or repeat words from the
// command line.
#pragma once

#include <ostream>
#include <streambuf>
#include <string>

#include "machine/host/common/charset.h"

namespace vokri {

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
  int sync() override {
    flush_line();
    return 0;
  }

 private:
  void flush_line() {
    if (line_.empty()) return;
    out_ << terminal_safe_text(line_, utf8_) << std::flush;
    line_.clear();
  }
  std::ostream& out_;
  bool utf8_;
  std::string line_;
};

}  // namespace vokri
