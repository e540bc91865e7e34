// Characters between the legacy character sets and Unicode, for the hosts:
// the console's Shift_JIS (CP932), KS C 5601 (EUC-KR) for the glyphs'
// characters, and the terminal's own character set. Reading CP932 and KS C
// 5601 takes tables; every other conversion is an iconv descriptor opened
// once by its object and reused for every character.
#pragma once

#include <iconv.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "chars/chars.h"

namespace vokri {

// One character's bytes in `charset` to its code point.
class CharsetDecoder {
 public:
  // Throws std::runtime_error when iconv has no such conversion.
  explicit CharsetDecoder(const char* charset);
  ~CharsetDecoder();
  CharsetDecoder(const CharsetDecoder&) = delete;
  CharsetDecoder& operator=(const CharsetDecoder&) = delete;

  // Nothing unless the bytes are exactly one character of the charset.
  std::optional<char32_t> decode(std::string_view bytes);

 private:
  iconv_t cd_;
};

// One code point to its bytes in `codeset`.
class CharsetEncoder {
 public:
  // Throws std::runtime_error when iconv has no such conversion.
  explicit CharsetEncoder(const std::string& codeset);
  ~CharsetEncoder();
  CharsetEncoder(const CharsetEncoder&) = delete;
  CharsetEncoder& operator=(const CharsetEncoder&) = delete;

  // Nothing when the codeset has no such character. A stateful codeset is
  // back in its initial state after each character.
  std::optional<std::string> encode(char32_t c);

 private:
  iconv_t cd_;
};

// The console's bytes: single bytes and double-byte pairs of CP932, from
// the tables made at build time with iconv (code_tables.h).
class SjisDecoder {
 public:
  // Nothing when the byte or pair is no CP932 character.
  std::optional<char32_t> single(uint8_t byte) const;
  std::optional<char32_t> pair(uint8_t lead, uint8_t trail) const;
};

// The KS C 5601 character of a row and cell in EUC form (both A1h..FEh),
// from the table made at build time with iconv.
class KsDecoder {
 public:
  // Nothing when the code is no character of the standard.
  std::optional<char32_t> character(uint16_t euc_code) const;
};

// A code point that must never reach a terminal as it is: C0 and C1
// controls, DEL, and the private-use code points CP932 gives unassigned
// bytes.
bool is_unsafe_code_point(char32_t c);

// Text in the terminal's character set that comes from outside (a command's
// output, a message naming a file or a setting) made harmless as the
// screen's text is: unsafe code points but line feed and tab, and under
// UTF-8 every byte that is no whole character, become '?'.
std::string terminal_safe_text(std::string_view text, bool utf8);

}  // namespace vokri
