// The reading of a text as UTF-8: the viewer's rules over whole lines.
#pragma once

#include <cstddef>
#include <cstdint>

#include "convert/tables.h"
#include "text/reading.h"

namespace vokri::convert {

enum class BadKind { NONE, BYTE, PAIR, LEAD_WITHOUT_TRAIL, CODE_OUTSIDE_TABLE };

struct BadCharacter {
  BadKind kind = BadKind::NONE;
  size_t at = 0;      // index of its first byte in the bytes given
  size_t length = 1;  // bytes it takes
};

class Decoder {
 public:
  Decoder(const ReadingTables& tables, int16_t mode, int16_t marker_style);

  // Reads the characters of [p, p + size) that can be read whole; `p[size]`
  // must be readable (a zero byte). Unless `final`, the last few bytes are
  // left for the next call, as a character or marker may go on there.
  // Writes at most 3 bytes for each byte read to `out` (and may store up
  // to 4 bytes past them). Stops before a bad character.
  struct Result {
    size_t read = 0;
    size_t written = 0;
    BadCharacter bad;
  };
  Result decode(const uint8_t* p, size_t size, bool final, char* out);

  // Bytes a later call may need beyond a character's start.
  static constexpr size_t kLookahead = 20;

 private:
  const Utf8Char* pair_table() const;

  const ReadingTables& tables_;
  int16_t mode_;
  const MarkerStrings* markers_ = nullptr;  // only in MODE_AN
  bool may_start_marker_[256] = {};
  int16_t hangul_on_ = 0;
  const Utf8Char* singles_;
  bool double_byte_[256] = {};
};

}  // namespace vokri::convert
