/*
 * Feeds a stream from a file descriptor a block at a time, keeping a failed read's errno apart
 * from a plain end.
 */
#include <unistd.h>

#include <cerrno>

#include "preview/preview.h"

namespace vokri::preview {

FdInput::int_type FdInput::underflow() {
  if (error_) return traits_type::eof();
  for (;;) {
    ssize_t got = ::read(fd_, buffer_, sizeof buffer_);
    if (got > 0) {
      setg(buffer_, buffer_, buffer_ + got);
      return traits_type::to_int_type(buffer_[0]);
    }
    if (got == 0) return traits_type::eof();
    if (errno == EINTR) continue;
    // While this is set, later calls return eof without reading again.
    error_ = errno;
    return traits_type::eof();
  }
}

}  // namespace vokri::preview
