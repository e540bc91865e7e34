/*
 * Makes a uniquely named directory, writes files into it and removes it with its contents on
 * destruction.
 */
#include "tests/support/temp_dir.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace vokri::testing {

TempDir::TempDir(Place place) {
  std::string pattern = place == under_tmp ? "/tmp/vokri-XXXXXX" : "vokri-XXXXXX";
  // mkdtemp replaces the X's in the string itself, so afterwards pattern holds the real path.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // The error_code form of remove_all reports failure without throwing a filesystem error out of
  // the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::write(const std::string& name, const std::string& bytes) const {
  std::string path = file(name);
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
  return path;
}

}  // namespace vokri::testing
