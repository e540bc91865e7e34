#include "convert/text_source.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "text/reading.h"

namespace vokri::convert {

namespace {

// Eight bytes at a time: this runs over every byte read.
uint64_t count_line_feeds(const uint8_t* p, size_t size) {
  constexpr uint64_t kOnes = 0x0101010101010101u;
  constexpr uint64_t kLows = 0x7F7F7F7F7F7F7F7Fu;
  uint64_t count = 0;
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    uint64_t x = word ^ (kOnes * '\n');  // zero bytes where the line feeds were
    // Adding 0x7F to a byte's low seven bits sets its top bit unless they are zero and can't carry
    // into the next byte, so just the line feeds are flagged.
    uint64_t high = ~(((x & kLows) + kLows) | x | kLows);
    count += ((high >> 7) * kOnes) >> 56;  // the sum of the eight flags
  }
  for (; i < size; ++i) count += p[i] == '\n';
  return count;
}

}  // namespace

TextSource::TextSource(int fd, size_t block, bool dos_text)
    : fd_(fd), block_(block), dos_text_(dos_text), buffer_(block + 1, 0) {}

bool TextSource::fill() {
  if (ended_) return false;
  if (buffer_.size() < size_ + block_ + 1) buffer_.resize(size_ + block_ + 1);
  ssize_t got;
  do {
    got = ::read(fd_, buffer_.data() + size_, block_);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) {
    failed_ = got < 0;
    if (failed_) error_ = errno;
    ended_ = true;
    return false;
  }
  size_t from = size_;
  size_t length = static_cast<size_t>(got);
  // Something before a Ctrl-Z, even carriage returns only, was taken.
  const auto* stop = dos_text_ ? std::memchr(buffer_.data() + from, kTextEnd, length) : nullptr;
  const bool took = stop != nullptr ? stop != buffer_.data() + from : length > 0;
  if (dos_text_) {
    bool ended = false;
    length = keep_dos_text(buffer_.data() + from, length, ended, [&](size_t at, size_t count) {
      // A run split between two blocks is one run.
      const uint64_t index = start_ + from + at;
      if (!dropped_.empty() && dropped_.back().at == index) {
        dropped_.back().count += count;
      } else {
        dropped_.push_back({index, count});
      }
    });
    ended_ = ended_ || ended;
  }
  size_ += length;
  buffer_[size_] = 0;
  return took || !ended_;
}

void TextSource::consume(size_t count) {
  const uint8_t* p = buffer_.data();
  // Must come before the move overwrites these bytes; `count` may not exceed the bytes held.
  start_line_ += count_line_feeds(p, count);
  std::memmove(buffer_.data(), p + count, size_ - count);
  size_ -= count;
  buffer_[size_] = 0;
  start_ += count;
  auto kept = dropped_.begin();
  // An entry exactly at the new start stays, since offset_of still adds it for the first byte
  // held.
  for (; kept != dropped_.end() && kept->at < start_; ++kept) dropped_before_ += kept->count;
  dropped_.erase(dropped_.begin(), kept);
}

uint64_t TextSource::line_of(size_t index) const {
  const uint8_t* p = buffer_.data();
  return start_line_ + count_line_feeds(p, index);
}

// A carriage return logged at text index t came just before the byte there.
uint64_t TextSource::offset_of(size_t index) const {
  uint64_t at = start_ + index;
  uint64_t before = dropped_before_;
  for (auto d = dropped_.begin(); d != dropped_.end() && d->at <= at; ++d) before += d->count;
  return at + before;
}

}  // namespace vokri::convert
