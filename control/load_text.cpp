#include "control/load_text.h"

#include <climits>

#include "machine/services.h"
#include "text/reading.h"

namespace vokri {

namespace {

bool seekable(std::FILE* file) { return std::fseek(file, 0, SEEK_CUR) == 0; }

// A file, through the standard library alone: a read at an offset is a
// seek and a read, so a file that shrinks reads as ending sooner. The text
// starts where the file stands when it is given (standard input redirected
// from a file may have been read into already).
class FileText final : public RawText {
 public:
  explicit FileText(OwnedFile file) : file_(std::move(file)) {
    // Blocks are read whole: a buffer of the library's own would copy them twice.
    std::setvbuf(file_.get(), nullptr, _IONBF, 0);
    long start = std::ftell(file_.get());
    if (start >= 0 && std::fseek(file_.get(), 0, SEEK_END) == 0) {
      long end = std::ftell(file_.get());
      seekable_ = end >= 0 && std::fseek(file_.get(), start, SEEK_SET) == 0;
      start_ = static_cast<uint64_t>(start);
      size_ = end > start ? static_cast<uint64_t>(end - start) : 0;
    }
    if (!seekable_) start_ = 0;
    std::clearerr(file_.get());
  }
  size_t read_at(uint64_t offset, char* out, size_t size) override {
    std::FILE* file = file_.get();
    if (seekable_) {
      if (offset > static_cast<uint64_t>(LONG_MAX) - start_) return 0;
      if (std::fseek(file, static_cast<long>(start_ + offset), SEEK_SET) != 0) return 0;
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
  uint64_t start_ = 0;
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

// Standard input that can be read again is read as a named file is, never
// held whole; a named pipe comes as standard input does, as far as it has.
void load_text(const Loader& loader, TextInput& input) {
  if (!input.file) input.file = loader.services.standard_input_file();
  if (input.file && !seekable(input.file.get())) loader.services.read_as_standard_input(input.file);
  std::unique_ptr<RawText> raw;
  if (input.file) {
    raw = std::make_unique<FileText>(std::move(input.file));
  } else {
    raw = std::make_unique<StandardInputText>(loader.services);
  }
  loader.program.text = std::make_shared<TextStore>(std::move(raw));
}

}  // namespace vokri
