#include "control/load_text.h"

#include <climits>

#include "machine/services.h"
#include "text/reading.h"

namespace vokri {

namespace {

// A named file, through the standard library alone: a read at an offset is
// a seek and a read, so a file that shrinks reads as ending sooner.
class FileText final : public RawText {
 public:
  explicit FileText(OwnedFile file) : file_(std::move(file)) {
    // Blocks are read whole: a buffer of the library's own would copy them twice.
    std::setvbuf(file_.get(), nullptr, _IONBF, 0);
    if (std::fseek(file_.get(), 0, SEEK_END) == 0) {
      long size = std::ftell(file_.get());
      seekable_ = size >= 0;
      size_ = size > 0 ? static_cast<uint64_t>(size) : 0;
    }
    std::rewind(file_.get());
    std::clearerr(file_.get());
  }
  size_t read_at(uint64_t offset, char* out, size_t size) override {
    std::FILE* file = file_.get();
    if (seekable_) {
      if (offset > static_cast<uint64_t>(LONG_MAX)) return 0;
      if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) return 0;
    }
    size_t got = std::fread(out, 1, size, file);
    failed_ = failed_ || std::ferror(file) != 0;
    std::clearerr(file);
    return got;
  }
  bool rereadable() const override { return seekable_; }
  uint64_t size_hint() const override { return size_; }
  bool failed() const override { return failed_; }

 private:
  OwnedFile file_;
  bool seekable_ = false;
  uint64_t size_ = 0;
  bool failed_ = false;
};

// Standard input through the DOS service, a byte at a time, as it comes;
// nothing after a Ctrl-Z is ever read.
class StandardInputText final : public RawText {
 public:
  explicit StandardInputText(Services& services) : services_(services) {}
  size_t read_at(uint64_t /*offset*/, char* out, size_t size) override {
    size_t got = 0;
    constexpr char kEnd = static_cast<char>(kTextEnd);
    while (got < size && !ended_) {
      if (size_t now = services_.standard_input_now(out + got, size - got, kEnd)) {
        got += now;
        ended_ = out[got - 1] == kEnd;
        continue;
      }
      // Waits for the next byte, or tells the end.
      int c = services_.standard_input();
      if (c < 0) {
        failed_ = c == kReadError;
        ended_ = true;
        break;
      }
      out[got++] = static_cast<char>(c);
      ended_ = c == kTextEnd;
    }
    return got;
  }
  bool rereadable() const override { return false; }
  bool failed() const override { return failed_; }
  size_t ready() override { return ended_ ? SIZE_MAX : services_.standard_input_ready(); }

 private:
  Services& services_;
  bool ended_ = false;
  bool failed_ = false;
};

}  // namespace

void load_text(const Loader& loader, TextInput& input) {
  std::unique_ptr<RawText> raw;
  if (input.file) {
    raw = std::make_unique<FileText>(std::move(input.file));
  } else {
    raw = std::make_unique<StandardInputText>(loader.services);
  }
  loader.program.text = std::make_shared<TextStore>(std::move(raw));
}

}  // namespace vokri
