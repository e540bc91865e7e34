#include "machine/host/common/data_dirs.h"

#include <unistd.h>

#include <climits>

#ifndef VOKRI_DATADIR
#define VOKRI_DATADIR "/usr/local/share/vokri"
#endif

namespace vokri {

std::vector<std::string> program_data_directories() {
  std::vector<std::string> dirs;
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n > 0) {
    std::string exe(path, static_cast<size_t>(n));
    auto slash = exe.rfind('/');
    if (slash != std::string::npos) dirs.push_back(exe.substr(0, slash));
  }
  dirs.emplace_back(VOKRI_DATADIR);
  return dirs;
}

}  // namespace vokri
