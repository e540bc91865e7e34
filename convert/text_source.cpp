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
  auto* end_mark = dos_text_
                       ? static_cast<uint8_t*>(std::memchr(buffer_.data() + from, kTextEnd, length))
                       : nullptr;
  if (end_mark != nullptr) {
    length = static_cast<size_t>(end_mark - (buffer_.data() + from));
    ended_ = true;
  }
  size_ += length;
  if (dos_text_) drop_carriage_returns(from);
  buffer_[size_] = 0;
  return length > 0 || !ended_;
}

void TextSource::drop_carriage_returns(size_t from) {
  uint8_t* p = buffer_.data();
  auto* first = static_cast<uint8_t*>(std::memchr(p + from, kDroppedByte, size_ - from));
  if (first == nullptr) return;
  size_t put = static_cast<size_t>(first - p);
  for (size_t get = put; get < size_; ++get) {
    if (p[get] != kDroppedByte) {
      p[put++] = p[get];
    } else if (!dropped_.empty() && dropped_.back().at == start_ + put) {
      ++dropped_.back().count;
    } else {
      dropped_.push_back({start_ + put, 1});
    }
  }
  size_ = put;
}

void TextSource::consume(size_t count) {
  const uint8_t* p = buffer_.data();
  start_line_ += count_line_feeds(p, count);
  std::memmove(buffer_.data(), p + count, size_ - count);
  size_ -= count;
  buffer_[size_] = 0;
  start_ += count;
  auto kept = dropped_.begin();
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
