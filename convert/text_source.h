// A file read as DOS text mode reads it (carriage returns dropped, Ctrl-Z
// ends the text), in large blocks, with what it takes to name the line and
// the file offset of any byte still held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vokri::convert {

class TextSource {
 public:
  // `fd` stays the caller's. `block` bytes are read at a time. Without
  // `dos_text` every byte is kept, as UTF-8 input needs.
  TextSource(int fd, size_t block, bool dos_text = true);

  // Reads one more block after the bytes held. False at the end of the text
  // (also after Ctrl-Z) or on a read error (then `failed`).
  bool fill();
  // Forgets the first `count` bytes held.
  void consume(size_t count);

  // The bytes held; a zero byte follows the last one.
  const uint8_t* data() const { return buffer_.data(); }
  size_t size() const { return size_; }
  bool ended() const { return ended_; }
  bool failed() const { return failed_; }
  int error() const { return error_; }  // errno of the failed read

  // Line (from 1) and file offset of the byte held at `index`.
  uint64_t line_of(size_t index) const;
  uint64_t offset_of(size_t index) const;

 private:
  int fd_;
  size_t block_;
  bool dos_text_;
  std::vector<uint8_t> buffer_;
  size_t size_ = 0;
  bool ended_ = false;
  bool failed_ = false;
  int error_ = 0;
  uint64_t start_ = 0;           // text index of the first byte held
  uint64_t start_line_ = 1;      // its line
  uint64_t dropped_before_ = 0;  // carriage returns before it
  // Later carriage returns: the text index of the byte after them, and how
  // many came there.
  struct Dropped {
    uint64_t at;
    uint64_t count;
  };
  std::vector<Dropped> dropped_;
};

}  // namespace vokri::convert
