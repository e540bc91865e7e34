// Bytes of a character set to Unicode code points, for the terminal host:
// the console's Shift_JIS (CP932) bytes and the monitor's UTF-8 become
// characters the terminal can show.
#pragma once

#include <iconv.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace vokri {

// One character's bytes to its code point.
class CharsetDecoder {
 public:
  explicit CharsetDecoder(const char* charset);
  ~CharsetDecoder();
  CharsetDecoder(const CharsetDecoder&) = delete;
  CharsetDecoder& operator=(const CharsetDecoder&) = delete;

  // Nothing unless the bytes are exactly one character of the charset.
  std::optional<char32_t> decode(std::string_view bytes);

 private:
  iconv_t cd_;
};

class SjisDecoder {
 public:
  SjisDecoder() : decoder_("CP932") {}
  // Nothing when the byte or pair is no CP932 character.
  std::optional<char32_t> single(uint8_t byte);
  std::optional<char32_t> pair(uint8_t lead, uint8_t trail);

 private:
  CharsetDecoder decoder_;
  std::unordered_map<uint16_t, std::optional<char32_t>> pairs_;
};

// A code point that must never reach a terminal as it is: C0 and C1
// controls, DEL, and the private-use code points CP932 gives unassigned
// bytes.
bool is_unsafe_code_point(char32_t c);

}  // namespace vokri
