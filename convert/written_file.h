// A converted file written into the output folder: its folders made, an
// existing file kept unless forced, the bytes in a temporary file beside it
// that takes its name only once everything was written.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <ostream>
#include <string>

#include "convert/converter.h"
#include "convert/output.h"

namespace vokri::convert {

// Every folder on the way to `path` (up to its last '/'), made where missing.
bool make_folders(const std::string& path);
// The permissions new files get (0666 less the umask); ask once before
// any thread writes.
mode_t new_file_mode();

class WrittenFile {
 public:
  WrittenFile(std::string path, bool force) : path_(std::move(path)), force_(force) {}
  ~WrittenFile();
  WrittenFile(const WrittenFile&) = delete;
  WrittenFile& operator=(const WrittenFile&) = delete;

  // False, with the reason told, when it can't be made or may not be
  // replaced (never the input itself).
  bool open(const std::string& name, const struct stat& input, std::ostream& err);
  bool opened() const { return sink_.has_value(); }
  ByteSink& sink() { return *sink_; }
  // Flushes `out` into it; when `ok` it takes its name, else it is removed.
  bool finish(Output& out, bool ok, std::ostream& err);

 private:
  std::string path_;
  bool force_;
  std::string temporary_;
  int fd_ = -1;
  std::optional<FdSink> sink_;
};

}  // namespace vokri::convert
