/*
 * Turns code points into UTF-8 and back, one character at a time. Writing goes through put_utf8,
 * and append_utf8 puts U+FFFD where that returns 0, so utf8_of never gives an empty string.
 * Reading goes through next_utf8, whose callers here stop at the first step that isn't valid.
 */
#include "chars/chars.h"

namespace vokri {

namespace {

constexpr char32_t kReplacement = U'\uFFFD';

constexpr bool is_character(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

}  // namespace

size_t put_utf8(char32_t c, char* out) {
  auto byte = [](char32_t bits) { return static_cast<char>(bits); };
  if (c < 0x80) {
    out[0] = byte(c);
    return 1;
  }
  if (!is_character(c)) return 0;
  if (c < 0x800) {
    out[0] = byte(0xC0 | c >> 6);
    out[1] = byte(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    // U+AC00 becomes EA B0 80: its top 4 bits, then 6 and 6.
    out[0] = byte(0xE0 | c >> 12);
    out[1] = byte(0x80 | (c >> 6 & 0x3F));
    out[2] = byte(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = byte(0xF0 | c >> 18);
  out[1] = byte(0x80 | (c >> 12 & 0x3F));
  out[2] = byte(0x80 | (c >> 6 & 0x3F));
  out[3] = byte(0x80 | (c & 0x3F));
  return 4;
}

void append_utf8(std::string& out, char32_t c) {
  char bytes[kMostUtf8Bytes];
  size_t length = put_utf8(c, bytes);
  if (length == 0) length = put_utf8(kReplacement, bytes);
  out.append(bytes, length);
}

std::string utf8_of(char32_t c) {
  std::string out;
  append_utf8(out, c);
  return out;
}

// The second byte's range is narrower after four leads: that is where the
// overlong forms, the surrogates and the numbers past U+10FFFF start.
Utf8Step next_utf8(const uint8_t* p, size_t left) {
  const uint8_t b = p[0];
  const size_t length = utf8_sequence_length(b);
  if (length == 1) return {b, 1, true};
  // The default step is invalid but one byte long, so a caller that skips bad bytes still
  // advances.
  if (length == 0) return {};
  uint8_t low = 0x80, high = 0xBF;
  if (b == 0xE0) low = 0xA0;
  if (b == 0xED) high = 0x9F;
  if (b == 0xF0) low = 0x90;
  if (b == 0xF4) high = 0x8F;
  // Drops the lead's length bits: for length 3 the mask is 0Fh, so EAh leaves 0Ah.
  char32_t c = b & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if (i >= left) return {0, i, false, true};
    const uint8_t next = p[i];
    // The offending byte stays out of the length, since it may start a character itself: EAh 41h
    // is one bad byte, then 'A'.
    if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return {0, i, false};
    c = c << 6 | (next & 0x3F);
  }
  return {c, length, true};
}

std::optional<char32_t> code_point_of_utf8(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const Utf8Step step = next_utf8(text);
  if (!step.valid || step.length != text.size()) return std::nullopt;
  return step.code_point;
}

bool is_valid_utf8(std::string_view text) {
  while (!text.empty()) {
    const Utf8Step step = next_utf8(text);
    if (!step.valid) return false;
    text.remove_prefix(step.length);
  }
  return true;
}

}  // namespace vokri
