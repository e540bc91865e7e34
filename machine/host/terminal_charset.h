// Shift_JIS (CP932) to Unicode code points, for the terminal host: the
// console's bytes become characters the terminal can show.
#pragma once

#include <iconv.h>

#include <cstdint>
#include <optional>
#include <unordered_map>

namespace vokri {

bool is_sjis_lead(uint8_t byte);

class SjisDecoder {
 public:
  SjisDecoder();
  ~SjisDecoder();
  SjisDecoder(const SjisDecoder&) = delete;
  SjisDecoder& operator=(const SjisDecoder&) = delete;

  // Nothing when the byte or pair is no CP932 character.
  std::optional<char32_t> single(uint8_t byte);
  std::optional<char32_t> pair(uint8_t lead, uint8_t trail);

 private:
  std::optional<char32_t> convert(const char* bytes, size_t length);
  iconv_t cd_;
  std::unordered_map<uint16_t, std::optional<char32_t>> pairs_;
};

// A code point that must never reach a terminal as it is: C0 and C1
// controls, DEL, and the private-use code points CP932 gives unassigned
// bytes.
bool is_unsafe_code_point(char32_t c);

}  // namespace vokri
