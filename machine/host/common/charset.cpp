/*
 * Converts single characters between legacy sets and Unicode, and replaces unsafe ones in terminal
 * text. The table decoders hold no state, while the iconv classes each own a descriptor that is
 * reset after every character, so that one conversion can't affect the next.
 */
#include "machine/host/common/charset.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "machine/host/common/code_tables.h"

namespace vokri {

namespace {

iconv_t open_conversion(const char* to, const char* from, const std::string& failure) {
  iconv_t cd = iconv_open(to, from);
  // iconv_open signals failure with -1, not null. Throwing here leaves the constructor unfinished,
  // so the destructor never closes a bad descriptor.
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error(failure);
  return cd;
}

}  // namespace

CharsetDecoder::CharsetDecoder(const char* charset)
    : cd_(open_conversion("WCHAR_T", charset,
                          std::string("iconv cannot convert from ") + charset)) {}

CharsetDecoder::~CharsetDecoder() { iconv_close(cd_); }

std::optional<char32_t> CharsetDecoder::decode(std::string_view bytes) {
  // Room for two characters, so that bytes making two are told from bytes making one: with a
  // 4-byte wchar_t, exactly one leaves 4 of the 8 bytes.
  wchar_t out[2] = {};
  char* in_pointer = const_cast<char*>(bytes.data());  // iconv's signature; it doesn't write here
  size_t in_left = bytes.size();
  char* out_pointer = reinterpret_cast<char*>(out);
  size_t out_left = sizeof out;
  size_t result = iconv(cd_, &in_pointer, &in_left, &out_pointer, &out_left);
  // Runs after a failure too, so that a partial sequence leaves no shift state behind.
  iconv(cd_, nullptr, nullptr, nullptr, nullptr);
  if (result == static_cast<size_t>(-1) || in_left != 0 ||
      out_left != sizeof out - sizeof(wchar_t)) {
    return std::nullopt;
  }
  return static_cast<char32_t>(out[0]);
}

CharsetEncoder::CharsetEncoder(const std::string& codeset)
    : cd_(open_conversion(codeset.c_str(), "WCHAR_T", "iconv cannot convert to " + codeset)) {}

CharsetEncoder::~CharsetEncoder() { iconv_close(cd_); }

std::optional<std::string> CharsetEncoder::encode(char32_t c) {
  wchar_t in = static_cast<wchar_t>(c);
  char out[16];
  char* in_pointer = reinterpret_cast<char*>(&in);
  size_t in_left = sizeof in;
  char* out_pointer = out;
  size_t out_left = sizeof out;
  size_t result = iconv(cd_, &in_pointer, &in_left, &out_pointer, &out_left);
  // Unlike the reset in decode(), this one may write: a stateful codeset's return sequence is
  // appended to out and counted in the returned length.
  iconv(cd_, nullptr, nullptr, &out_pointer, &out_left);
  if (result == static_cast<size_t>(-1) || in_left != 0) return std::nullopt;
  return std::string(out, sizeof out - out_left);
}

std::optional<char32_t> SjisDecoder::single(uint8_t byte) const {
  const char32_t c = kCp932Singles[byte];
  if (c == kNoCodePoint) return std::nullopt;
  return c;
}

std::optional<char32_t> SjisDecoder::pair(uint8_t lead, uint8_t trail) const {
  return kCp932Pairs.character(lead, trail);
}

std::optional<char32_t> KsDecoder::character(uint16_t euc_code) const {
  // Code B0A1h is looked up as lead B0h, trail A1h.
  return kEucKrPairs.character(static_cast<uint8_t>(euc_code >> 8),
                               static_cast<uint8_t>(euc_code & 0xFF));
}

namespace {

bool harmless(char32_t c) { return c == '\n' || c == '\t' || !is_unsafe_code_point(c); }

// Under UTF-8, a byte of no whole character could be read as a C1 control
// (0x9B as CSI) by a terminal.
std::string safe_utf8(std::string_view text) {
  std::string safe;
  for (size_t i = 0; i < text.size();) {
    const Utf8Step step = next_utf8(text.substr(i));
    if (step.valid && harmless(step.code_point)) {
      safe += text.substr(i, step.length);
    } else {
      safe += '?';
    }
    // An invalid byte is skipped alone, so a whole character right after it survives; a valid but
    // unsafe character is skipped at full length and gives one '?'.
    i += step.valid ? step.length : 1;
  }
  return safe;
}

// An 8-bit character set: bytes 80h to 9Fh are its C1 controls.
std::string safe_8bit(std::string_view text) {
  std::string safe;
  for (char byte : text) {
    auto c = static_cast<uint8_t>(byte);
    // Bytes from A0h up pass as they are, since their meaning depends on the character set; below
    // that, the byte's value is judged as a code point.
    safe += c >= 0xA0 || harmless(c) ? byte : '?';
  }
  return safe;
}

}  // namespace

std::string terminal_safe_text(std::string_view text, bool utf8) {
  return utf8 ? safe_utf8(text) : safe_8bit(text);
}

bool is_unsafe_code_point(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0xE000 && c <= 0xF8FF);
}

}  // namespace vokri
