#include "convert/decoder.h"

#include <bit>
#include <cstring>

namespace vokri::convert {

namespace {

inline char* put(char* out, Utf8Char c) {
  std::memcpy(out, &c, 4);  // little-endian: the character's bytes first
  return out + utf8_length(c);
}

static_assert(std::endian::native == std::endian::little);

}  // namespace

Decoder::Decoder(const ReadingTables& tables, int16_t mode, int16_t marker_style)
    : tables_(tables), mode_(mode) {
  singles_ = mode == MODE_KS ? tables.ascii_singles.data() : tables.cp932_singles.data();
  for (int b = 0; b < 256; ++b) double_byte_[b] = is_double_byte(mode, static_cast<uint8_t>(b));
  if (mode != MODE_AN) return;
  markers_ = &marker_strings(marker_style);
  for (const char* m :
       {markers_->on, markers_->off, markers_->alternate_on, markers_->alternate_off})
    may_start_marker_[static_cast<uint8_t>(m[0])] = m[0] != '\0';
}

// KS pairs are font codes too, after their conversion; their table holds
// only pairs of the standard.
const Utf8Char* Decoder::pair_table() const {
  if (!reads_as_hangul(mode_, hangul_on_)) return tables_.cp932_pairs.data();
  return mode_ == MODE_KS ? tables_.ks_pairs.data() : tables_.font_codes.data();
}

Decoder::Result Decoder::decode(const uint8_t* p, size_t size, bool final, char* out) {
  const uint8_t* q = p;
  const uint8_t* end = p + size;
  // Unless final, a character read must leave room for the longest marker.
  const uint8_t* limit = final ? end : size > kLookahead ? end - kLookahead : p;
  char* o = out;
  const Utf8Char* pairs = pair_table();
  BadCharacter bad;
  while (q < limit) {
    uint8_t b = *q;
    // No byte starts a marker outside MODE_AN.
    if (may_start_marker_[b]) {
      if (size_t n = pass_marker(*markers_, q, hangul_on_); n != 0) {
        q += n;
        pairs = pair_table();
        continue;
      }
    }
    if (!double_byte_[b]) {
      Utf8Char c = singles_[b];
      if (c == 0) {
        bad = {BadKind::BYTE, 0, 1};
        break;
      }
      o = put(o, c);
      ++q;
      continue;
    }
    // The lead alone makes a pair; a line feed or the end is no trail.
    if (q + 1 >= end || q[1] == '\n') {
      bad = {BadKind::LEAD_WITHOUT_TRAIL, 0, 1};
      break;
    }
    Utf8Char c = pairs[b << 8 | q[1]];
    if (c == 0) {
      bool font = pairs == tables_.font_codes.data();
      bad = {font ? BadKind::CODE_OUTSIDE_TABLE : BadKind::PAIR, 0, 2};
      break;
    }
    o = put(o, c);
    q += 2;
  }
  bad.at = static_cast<size_t>(q - p);
  return {static_cast<size_t>(q - p), static_cast<size_t>(o - out), bad};
}

}  // namespace vokri::convert
