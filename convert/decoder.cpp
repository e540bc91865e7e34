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

const Utf8Char* Decoder::pair_table() const {
  switch (mode_) {
    case MODE_KS:
      return tables_.ks_pairs.data();
    case MODE_TEXT:
      return tables_.cp932_pairs.data();
    case MODE_KW:
      return tables_.font_codes.data();
    default:
      return hangul_on_ ? tables_.font_codes.data() : tables_.cp932_pairs.data();
  }
}

// As composition tests them: on-markers only while Hangul is off, then the
// off-markers in either state.
size_t Decoder::skip_marker(const uint8_t* p) {
  if (!hangul_on_) {
    size_t n = marker_match(p, markers_->on);
    if (n == 0) n = marker_match(p, markers_->alternate_on);
    if (n != 0) {
      hangul_on_ = true;
      return n;
    }
  }
  size_t n = marker_match(p, markers_->off);
  if (n == 0) n = marker_match(p, markers_->alternate_off);
  if (n != 0) hangul_on_ = false;
  return n;
}

Decoder::Result Decoder::decode(const uint8_t* p, size_t size, bool final, char* out) {
  const uint8_t* q = p;
  const uint8_t* end = p + size;
  const uint8_t* limit = final || size < kLookahead ? (final ? end : p) : end - kLookahead;
  char* o = out;
  const Utf8Char* pairs = pair_table();
  auto stop = [&](BadKind kind, size_t length) {
    return Result{static_cast<size_t>(q - p),
                  static_cast<size_t>(o - out),
                  {kind, static_cast<size_t>(q - p), length}};
  };
  while (q < limit) {
    uint8_t b = *q;
    if (markers_ != nullptr && may_start_marker_[b]) {
      if (size_t n = skip_marker(q); n != 0) {
        q += n;
        pairs = pair_table();
        continue;
      }
    }
    if (!double_byte_[b]) {
      Utf8Char c = singles_[b];
      if (c == 0) return stop(BadKind::byte, 1);
      o = put(o, c);
      ++q;
      continue;
    }
    // The lead alone makes a pair; a line feed or the end is no trail.
    if (q + 1 >= end || q[1] == '\n') return stop(BadKind::lead_without_trail, 1);
    Utf8Char c = pairs[b << 8 | q[1]];
    if (c == 0)
      return stop(pairs == tables_.font_codes.data() ? BadKind::code_outside_table : BadKind::pair,
                  2);
    o = put(o, c);
    q += 2;
  }
  return {static_cast<size_t>(q - p), static_cast<size_t>(o - out), {}};
}

}  // namespace vokri::convert
