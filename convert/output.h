// Output gathered into large blocks for a sink.
#pragma once

#include <cstring>
#include <vector>

#include "convert/converter.h"

namespace vokri::convert {

class Output {
 public:
  static constexpr size_t kBlock = 1 << 20;
  explicit Output(ByteSink& sink) : sink_(&sink) { buffer_.resize(kBlock); }
  // The next bytes go to `sink`; what is held should be flushed first.
  void set_sink(ByteSink& sink) {
    sink_ = &sink;
    failed_ = false;
  }
  // Room for `size` bytes and 4 more.
  char* reserve(size_t size) {
    if (used_ + size + 4 > kBlock) flush();
    if (size + 4 > buffer_.size()) buffer_.resize(size + 4);
    return buffer_.data() + used_;
  }
  void commit(size_t size) { used_ += size; }
  void append(const char* bytes, size_t size) {
    std::memcpy(reserve(size), bytes, size);
    commit(size);
  }
  bool flush() {
    if (used_ > 0 && !failed_ && !sink_->write(buffer_.data(), used_)) failed_ = true;
    used_ = 0;
    return !failed_;
  }
  bool failed() const { return failed_; }

 private:
  ByteSink* sink_;
  std::vector<char> buffer_;
  size_t used_ = 0;
  bool failed_ = false;
};

}  // namespace vokri::convert
