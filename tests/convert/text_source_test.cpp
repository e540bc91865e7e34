// DOS text-mode input in small blocks: what is kept, and the line and file
// offset of a byte however the carriage returns and blocks fell.
#include "convert/text_source.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace vokri::testing {
namespace {

// Reads all of `bytes` through a pipe in blocks of `block`, consuming all
// but the last byte held each time; returns the text and, for the byte
// `wanted` of the text, its line and offset.
struct Read {
  std::string text;
  uint64_t line = 0, offset = 0;
};

Read read_through(const std::string& bytes, size_t block, size_t wanted, bool dos = true) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  EXPECT_EQ(write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(fds[1]);
  convert::TextSource source(fds[0], block, dos);
  Read r;
  while (source.fill() || source.size() > 0) {
    size_t take = source.ended() ? source.size() : source.size() - 1;
    for (size_t i = 0; i < take; ++i) {
      if (r.text.size() == wanted) {
        r.line = source.line_of(i);
        r.offset = source.offset_of(i);
      }
      r.text += static_cast<char>(source.data()[i]);
    }
    source.consume(take);
    if (source.ended() && source.size() == 0) break;
  }
  close(fds[0]);
  return r;
}

TEST(TextSource, DropsCarriageReturnsAndEndsAtCtrlZInEveryBlockSize) {
  const std::string bytes = "ab\r\r\ncd\r\n\r\nef\x1aghost";
  for (size_t block : {1, 2, 3, 5, 64}) {
    Read r = read_through(bytes, block, 7);  // the 'e'
    EXPECT_EQ(r.text, "ab\ncd\n\nef") << block;
    EXPECT_EQ(r.line, 4u) << block;
    EXPECT_EQ(r.offset, 11u) << block;
  }
}

TEST(TextSource, KeepsEveryByteOfUtf8Input) {
  Read r = read_through(
      "a\r\n\x1a"
      "b",
      2, 4, false);
  EXPECT_EQ(r.text,
            "a\r\n\x1a"
            "b");
  EXPECT_EQ(r.line, 2u);
  EXPECT_EQ(r.offset, 4u);
}

}  // namespace
}  // namespace vokri::testing
