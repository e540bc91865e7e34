// Files that tests write, in a directory of their own that goes with the
// object.
#pragma once

#include <string>

namespace vokri::testing {

class TempDir {
 public:
  // in_current_dir: a relative name, for command-line words (a word that
  // starts with '/' is an option word).
  enum Place { under_tmp, in_current_dir };
  explicit TempDir(Place place = under_tmp);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  // Writes `bytes` to `name` in the directory; the file's path.
  std::string write(const std::string& name, const std::string& bytes) const;

 private:
  std::string path_;
};

// One file alone in a TempDir under /tmp.
class TempFile {
 public:
  explicit TempFile(const std::string& bytes, const std::string& name = "font.bm")
      : path_(dir_.write(name, bytes)) {}

  const std::string& path() const { return path_; }
  const std::string& directory() const { return dir_.path(); }

 private:
  TempDir dir_;
  std::string path_;
};

}  // namespace vokri::testing
