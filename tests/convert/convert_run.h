// Runs the converter in-process on bytes or sample files and keeps what it
// wrote to standard output and standard error.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "convert/converter.h"
#include "tests/support/temp_dir.h"

namespace vokri::testing {

class StringSink : public convert::ByteSink {
 public:
  bool write(const char* bytes, size_t size) override {
    text.append(bytes, size);
    return true;
  }
  std::string text;
};

struct ConvertResult {
  int code = 0;
  std::string out;
  std::string err;
};

inline ConvertResult convert_args(const std::vector<std::string>& args) {
  StringSink out;
  std::ostringstream err;
  int code = convert::run_converter(args, out, err, -1);
  return {code, out.text, err.str()};
}

// `bytes` as the file f.txt, the words before it.
inline ConvertResult convert_bytes(const std::string& bytes, std::vector<std::string> words = {}) {
  TempFile file(bytes, "f.txt");
  words.push_back(file.path());
  ConvertResult r = convert_args(words);
  // Messages name the file as given; tests name it f.txt.
  for (size_t at; (at = r.err.find(file.path())) != std::string::npos;)
    r.err.replace(at, file.path().size(), "f.txt");
  return r;
}

inline std::string sample_path(const std::string& name) {
  return std::string(VOKRI_SOURCE_DIR) + "/samples/" + name;
}

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

}  // namespace vokri::testing
