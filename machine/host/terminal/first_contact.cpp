/*
 * Composes start-up hints as plain strings, or nothing when no hint is needed; showing them is
 * left to the caller.
 */
#include "machine/host/terminal/first_contact.h"

#include <stdexcept>

#include "machine/host/common/charset.h"

namespace vokri {

namespace {

constexpr char32_t kHangulHan = U'\uD55C';

bool shows_hangul(const std::string& codeset) {
  try {
    return CharsetEncoder(codeset).encode(kHangulHan).has_value();
  } catch (const std::runtime_error&) {
    // A codeset the encoder throws on counts as having no Hangul, so the user gets the hint.
    return false;
  }
}

}  // namespace

std::optional<std::string> locale_hint(const std::string& codeset) {
  if (shows_hangul(codeset)) return std::nullopt;
  return "vokri: the locale's character set (" + codeset +
         ") has no Hangul, so the text would show as question marks; use a UTF-8 locale, "
         "for example: LANG=C.UTF-8 vokri FILE";
}

std::optional<std::string> typed_input_hint(int end_of_file) {
  if (end_of_file <= 0 || end_of_file >= 0x20) return std::nullopt;
  // Control codes 1 to 0x1F lie 0x40 below their key's character: 4 gives 0x44, 'D'.
  std::string key = std::string("Ctrl-") + static_cast<char>(end_of_file + 0x40);
  return "vokri: type the text; " + key + " at the start of a line ends it, Ctrl-C gives up";
}

}  // namespace vokri
