// The text as DOS text mode reads it (carriage returns dropped, a Ctrl-Z
// ending it), held only as far as it is looked at: a file that can be read
// again is read in blocks into two windows (one the cut works through, one
// the page and the search look at), never copied whole; a stream that
// can't be read again is kept as it comes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vokri {

// Where the bytes come from, before text mode reads them.
class RawText {
 public:
  virtual ~RawText() = default;
  // Up to `size` bytes from `offset` into `out`; fewer only at the end (or
  // where the bytes are gone: a file cut short reads as ending there).
  virtual size_t read_at(uint64_t offset, char* out, size_t size) = 0;
  // Whether any offset can be read again; a stream reads each once, in order.
  virtual bool rereadable() const = 0;
  // The size it had when opened, 0 when unknown.
  virtual uint64_t size_hint() const { return 0; }
  // A read failed (not just an end).
  virtual bool failed() const { return false; }
  // How many bytes a read gives now without waiting (the end counts as
  // one); 0 while a stream's next bytes have not come yet.
  virtual size_t ready() { return SIZE_MAX; }
};

// The DOS text-mode reading of `size` raw bytes, appended to `out`; returns
// false once a Ctrl-Z has ended the text (nothing after it is taken).
bool append_as_text(std::string& out, const char* bytes, size_t size);

class TextStore {
 public:
  // A whole text already read, kept here.
  explicit TextStore(std::string whole);
  explicit TextStore(std::unique_ptr<RawText> raw);

  // Which window a view comes from: a view stays valid until the next view
  // of the same window.
  enum Window { CUTTING, SHOWING };

  // The text from `offset` on: at least `length` bytes unless the text ends
  // before. A zero byte follows every view's last byte in memory.
  std::string_view view(Window window, size_t offset, size_t length);
  // The same, as far as a stream has come now, waiting only until
  // `wait_for` bytes from `offset` on have come (or the text ends).
  std::string_view view_coming(Window window, size_t offset, size_t length, size_t wait_for);

  // Whether the end of the text has been read (then `known_size` is its size).
  bool ended() const { return ended_; }
  // Bytes of the text read so far.
  size_t known_size() const { return known_size_; }
  // Raw bytes read so far, and the size the input had (0 when unknown).
  uint64_t raw_read() const { return raw_read_; }
  uint64_t raw_size() const { return raw_ ? raw_->size_hint() : 0; }
  bool failed() const { return raw_ && raw_->failed(); }
  // Whether `p` lies in the view last given of a window; then its offset.
  bool offset_of(const char* p, size_t& offset) const;

  // A file that can be read anywhere, so its end can be read before the rest.
  bool reads_anywhere() const { return raw_ && !keeps_all_; }
  // Raw bytes as the file has them (before text mode reads them).
  size_t read_raw(uint64_t offset, char* out, size_t size) {
    return raw_->read_at(offset, out, size);
  }
  // Once the text offset of the raw block holding `raw_offset` is known:
  // that block's raw start and text offset.
  bool block_start_of(uint64_t raw_offset, uint64_t& raw_start, size_t& text_start) const;

 private:
  struct Held {
    size_t begin = 0;  // the text offset of data[0]
    std::string data;
  };
  void read_kept_to(size_t end, size_t need);
  void fill(Held& held, size_t offset, size_t length);
  size_t read_block(size_t block, std::string& out);

  std::unique_ptr<RawText> raw_;
  bool ended_ = false;
  size_t known_size_ = 0;
  uint64_t raw_read_ = 0;
  // A stream's whole text, or a text given whole.
  std::string kept_;
  bool keeps_all_ = true;
  // A rereadable file: the text offset at the start of each raw block read.
  std::vector<size_t> block_starts_;
  Held held_[2];
  std::string block_;
};

}  // namespace vokri
