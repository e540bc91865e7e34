/*
 * Turns the bytes of one character into a code point through iconv and refuses input that doesn't
 * give exactly one. The Shift_JIS decoder builds on the general one and remembers its answers for
 * pairs. A separate check tells which code points must not be sent on.
 */
#include "machine/host/terminal_charset.h"

#include <stdexcept>
#include <string>

namespace vokri {

CharsetDecoder::CharsetDecoder(const char* charset) : cd_(iconv_open("WCHAR_T", charset)) {
  if (cd_ == reinterpret_cast<iconv_t>(-1)) {
    throw std::runtime_error(std::string("iconv cannot convert from ") + charset);
  }
}

CharsetDecoder::~CharsetDecoder() { iconv_close(cd_); }

std::optional<char32_t> CharsetDecoder::decode(std::string_view bytes) {
  wchar_t out[2] = {};
  char* in_pointer = const_cast<char*>(bytes.data());
  size_t in_left = bytes.size();
  char* out_pointer = reinterpret_cast<char*>(out);
  size_t out_left = sizeof out;
  size_t result = iconv(cd_, &in_pointer, &in_left, &out_pointer, &out_left);
  // Puts the descriptor back in its initial state, so that a character cut short here can't affect
  // the next call.
  iconv(cd_, nullptr, nullptr, nullptr, nullptr);
  // The second slot of `out` exposes a second character: "ab" fills both slots, while one
  // character leaves exactly one free.
  if (result == static_cast<size_t>(-1) || in_left != 0 ||
      out_left != sizeof out - sizeof(wchar_t)) {
    return std::nullopt;
  }
  return static_cast<char32_t>(out[0]);
}

std::optional<char32_t> SjisDecoder::single(uint8_t byte) {
  char in = static_cast<char>(byte);
  return decoder_.decode(std::string_view(&in, 1));
}

std::optional<char32_t> SjisDecoder::pair(uint8_t lead, uint8_t trail) {
  uint16_t code = static_cast<uint16_t>(lead << 8 | trail);
  auto found = pairs_.find(code);
  if (found != pairs_.end()) return found->second;
  char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  auto c = decoder_.decode(std::string_view(in, 2));
  // A failed pair is stored too, so it isn't converted again.
  pairs_.emplace(code, c);
  return c;
}

bool is_unsafe_code_point(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0xE000 && c <= 0xF8FF);
}

}  // namespace vokri
