#include "text/text_store.h"

#include <algorithm>
#include <cstring>

#include "text/reading.h"

namespace vokri {

namespace {

// Raw bytes a read takes: a file's blocks are where the windows start, so
// a window holds at most one block more than it was asked for.
constexpr size_t kRawBlock = size_t{1} << 16;

bool holds(size_t begin, const std::string& data, size_t offset, size_t length) {
  return offset >= begin && offset - begin + length <= data.size();
}

}  // namespace

bool append_as_text(std::string& out, const char* bytes, size_t size) {
  const size_t before = out.size();
  out.append(bytes, size);
  bool ended = false;
  auto* p = reinterpret_cast<uint8_t*>(out.data() + before);
  out.resize(before + keep_dos_text(p, size, ended, [](size_t, size_t) {}));
  return !ended;
}

TextStore::TextStore(std::string whole)
    : ended_(true), known_size_(whole.size()), kept_(std::move(whole)) {}

TextStore::TextStore(std::unique_ptr<RawText> raw)
    : raw_(std::move(raw)), keeps_all_(!raw_->rereadable()), block_starts_{0} {}

// Toward `end`, waiting for the bytes up to `need`, taking those past it
// as far as they have come.
void TextStore::read_kept_to(size_t end, size_t need) {
  while (!ended_ && kept_.size() < end) {
    // Only what is asked for: a stream's first page needs no more.
    size_t want = std::min(kRawBlock, std::max<size_t>(end - kept_.size(), 4096));
    if (need < end) {
      const size_t ready = raw_->ready();
      const size_t missing = need > kept_.size() ? need - kept_.size() : 0;
      if (ready == 0 && missing == 0) break;
      want = std::min(want, std::max(ready, missing));
    }
    block_.resize(want);
    size_t got = raw_->read_at(raw_read_, block_.data(), want);
    raw_read_ += got;
    if (got == 0 || !append_as_text(kept_, block_.data(), got)) ended_ = true;
    known_size_ = kept_.size();
  }
}

// Block `block` read into `out`; the start of the block after it is noted
// the first time it is read whole.
size_t TextStore::read_block(size_t block, std::string& out) {
  block_.resize(kRawBlock);
  const uint64_t at = static_cast<uint64_t>(block) * kRawBlock;
  size_t got = raw_->read_at(at, block_.data(), kRawBlock);
  const size_t before = out.size();
  bool whole = append_as_text(out, block_.data(), got) && got == kRawBlock;
  if (block + 1 == block_starts_.size() && !ended_) {
    const size_t next = block_starts_[block] + (out.size() - before);
    raw_read_ = at + got;
    known_size_ = next;
    if (whole) {
      block_starts_.push_back(next);
    } else {
      ended_ = true;
    }
  }
  return out.size() - before;
}

void TextStore::fill(Held& held, size_t offset, size_t length) {
  auto after = std::upper_bound(block_starts_.begin(), block_starts_.end(), offset);
  auto block = static_cast<size_t>(after - block_starts_.begin()) - 1;
  held.begin = block_starts_[block];
  held.data.clear();
  const size_t need = offset - held.begin + length + kRawBlock;
  // A window once made large for a long look goes back to the size asked.
  if (held.data.capacity() > 2 * need) held.data.shrink_to_fit();
  held.data.reserve(need);
  while (held.begin + held.data.size() < offset + length && block < block_starts_.size()) {
    const bool known = block + 1 < block_starts_.size();
    const size_t expected = known ? block_starts_[block + 1] - block_starts_[block] : 0;
    const size_t got = read_block(block, held.data);
    // A file that changed since it was first read ends where it no longer
    // reads as it did.
    if (known && got != expected) {
      held.data.resize(held.data.size() - got + std::min(got, expected));
      ended_ = true;
      known_size_ = std::min(known_size_, held.begin + held.data.size());
      break;
    }
    // At the frontier a block read short was the end.
    if (!known && block + 1 >= block_starts_.size()) break;
    ++block;
  }
}

std::string_view TextStore::view(Window window, size_t offset, size_t length) {
  if (keeps_all_) {
    read_kept_to(offset + length, offset + length);
    std::string_view all(kept_);
    return all.substr(std::min(offset, all.size()));
  }
  Held& held = held_[window];
  const bool reaches_end = ended_ && held.begin + held.data.size() >= known_size_;
  if (!holds(held.begin, held.data, offset, length) &&
      !(reaches_end && offset >= held.begin && !held.data.empty())) {
    fill(held, offset, length);
  }
  std::string_view data(held.data);
  return data.substr(std::min(offset - std::min(offset, held.begin), data.size()));
}

std::string_view TextStore::view_coming(Window window, size_t offset, size_t length,
                                        size_t wait_for) {
  if (!keeps_all_ || !raw_) return view(window, offset, length);
  read_kept_to(offset + length, offset + std::min(wait_for, length));
  std::string_view all(kept_);
  return all.substr(std::min(offset, all.size()));
}

bool TextStore::block_start_of(uint64_t raw_offset, uint64_t& raw_start, size_t& text_start) const {
  const uint64_t block = raw_offset / kRawBlock;
  if (keeps_all_ || block >= block_starts_.size()) return false;
  raw_start = block * kRawBlock;
  text_start = block_starts_[static_cast<size_t>(block)];
  return true;
}

bool TextStore::offset_of(const char* p, size_t& offset) const {
  auto inside = [&](const std::string& data, size_t begin) {
    if (p < data.data() || p > data.data() + data.size()) return false;
    offset = begin + static_cast<size_t>(p - data.data());
    return true;
  };
  if (keeps_all_) return inside(kept_, 0);
  return inside(held_[SHOWING].data, held_[SHOWING].begin) ||
         inside(held_[CUTTING].data, held_[CUTTING].begin);
}

}  // namespace vokri
