/*
 * Puts converted output on disk under a temporary name and gives it the real one last. `open` must
 * succeed first; the caller then writes through the sink, and `finish` flushes, closes and places
 * the file. `fd_` and `temporary_` hold what the destructor still has to close and unlink.
 */
#include "convert/written_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace vokri::convert {

bool make_folders(const std::string& path) {
  // The search starts at 1 to skip the root's slash: "/a/b/c" makes "/a", then "/a/b".
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    std::string folder = path.substr(0, slash);
    if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) return false;
  }
  return true;
}

mode_t new_file_mode() {
  static const mode_t mode = [] {
    // The umask can be read only by setting it, for the whole process, so it is put back at once;
    // 022 gives 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
  }();
  return mode;
}

WrittenFile::~WrittenFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

bool WrittenFile::open(const std::string& name, const struct stat& input, std::ostream& err) {
  struct stat existing {};
  if (::stat(path_.c_str(), &existing) == 0) {
    // Device and inode match even when the output path is a link to the input.
    if (existing.st_dev == input.st_dev && existing.st_ino == input.st_ino) {
      err << "vokri-conv: " << name << ": its output " << path_
          << " is the file itself; not converted\n";
      return false;
    }
    if (!force_) {
      err << "vokri-conv: " << name << ": " << path_ << " exists (--force replaces it)\n";
      return false;
    }
  }
  // In the target's own folder, so that link() and rename() stay within one file system.
  std::string pattern = path_ + ".XXXXXX";
  if (!make_folders(path_) || (fd_ = ::mkstemp(pattern.data())) < 0) {
    err << "vokri-conv: " << path_ << ": " << std::strerror(errno) << "\n";
    return false;
  }
  temporary_ = pattern;
  ::fchmod(fd_, new_file_mode());
  sink_.emplace(fd_);
  return true;
}

bool WrittenFile::finish(Output& out, bool ok, std::ostream& err) {
  bool written = out.flush();
  int error = written ? 0 : sink_->error();
  if (::close(fd_) != 0 && written) written = false, error = errno;
  fd_ = -1;
  if (!written) err << "vokri-conv: " << path_ << ": " << std::strerror(error) << "\n";
  if (!ok || !written) return false;
  // Without --force, link() refuses a name another run took meanwhile.
  int placed = force_ ? ::rename(temporary_.c_str(), path_.c_str())
                      : ::link(temporary_.c_str(), path_.c_str());
  if (placed != 0) {
    err << "vokri-conv: " << path_ << ": " << std::strerror(errno) << "\n";
    return false;
  }
  if (!force_) ::unlink(temporary_.c_str());
  // Cleared so the destructor has nothing to unlink; after a failure above it is still set, and
  // the temporary goes there.
  temporary_.clear();
  return true;
}

}  // namespace vokri::convert
