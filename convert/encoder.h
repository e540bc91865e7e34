// UTF-8 written back into a legacy form, so that old machines read it as
// the converter reads it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "convert/tables.h"
#include "convert/text_source.h"

namespace vokri::convert {

enum class Form { AN, KW, KS };
const char* form_name(Form form);

struct WriteProblem {
  uint64_t line = 0;
  uint64_t offset = 0;
  std::string what;
};

class Encoder {
 public:
  Encoder(const ReadingTables& reading, const WritingTables& writing, Form form,
          int16_t marker_style, bool replace);

  // Writes the characters of the bytes `source` holds to `out`; unless
  // `final`, an incomplete sequence at the end is left. Returns the bytes
  // read; stops at the first problem unless replacing.
  size_t encode(const TextSource& source, bool final, std::string& out);
  // After the last call: closes what is open.
  void finish(std::string& out);

  const std::optional<WriteProblem>& problem() const { return problem_; }
  uint64_t replaced() const { return replaced_; }

 private:
  struct Pending {
    char byte;
    uint64_t offset;
  };
  using Marker = std::vector<char32_t>;

  // Without replacing, the first problem stops the run; false then.
  bool report(uint64_t offset, std::string what);
  void write_character(uint64_t offset, char32_t cp, std::string& out);
  void write_pair_form(uint64_t offset, char32_t cp, std::string& out);
  void write_an(uint64_t offset, char32_t cp, std::string& out);
  void write_japanese(uint64_t offset, char32_t cp, std::string& out);
  void write_pending(uint64_t offset, char32_t cp);
  // A character whose marker the window now ends with becomes '?'.
  char32_t guard(uint64_t offset, char32_t cp, bool outside);
  void open_stretch(std::string& out);
  void close_stretch(std::string& out);

  const WritingTables& writing_;
  Form form_;
  bool replace_;
  std::vector<Marker> on_markers_, off_markers_;
  std::string on_bytes_, off_bytes_;
  bool in_stretch_ = false;
  std::vector<char32_t> window_;  // the current run of text, last characters
  std::vector<Pending> pending_;  // ASCII after a Hangul, not yet placed
  uint64_t line_ = 1;
  uint64_t pending_line_ = 0;
  std::optional<WriteProblem> problem_;
  uint64_t replaced_ = 0;
};

}  // namespace vokri::convert
