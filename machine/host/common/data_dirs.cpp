#include "machine/host/common/data_dirs.h"

#include <unistd.h>

#include <climits>

// The data directory as seen from the programs' directory, so that an
// installed tree keeps working wherever its prefix is moved or unpacked.
#ifndef VOKRI_DATADIR_FROM_BIN
#define VOKRI_DATADIR_FROM_BIN "../share/vokri"
#endif
// Where the configured install put it, for a program copied out of its tree.
#ifndef VOKRI_DATADIR
#define VOKRI_DATADIR "/usr/local/share/vokri"
#endif

namespace vokri {

namespace {

std::string program_directory() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  std::string exe(path, static_cast<size_t>(n));
  auto slash = exe.rfind('/');
  return slash == std::string::npos ? std::string{} : exe.substr(0, slash);
}

}  // namespace

std::vector<std::string> program_data_directories() {
  std::vector<std::string> dirs;
  std::string exe_dir = program_directory();
  if (!exe_dir.empty()) {
    dirs.push_back(exe_dir);
    dirs.push_back(exe_dir + "/" + VOKRI_DATADIR_FROM_BIN);
  }
  dirs.emplace_back(VOKRI_DATADIR);
  return dirs;
}

}  // namespace vokri
