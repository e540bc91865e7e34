/*
 * Looks up a character's code in either code page through an encoder that is opened on first use
 * and then kept.
 */
#include "machine/host/common/code_pages.h"

namespace vokri {

CharsetEncoder& CodePages::encoder(CodePage page) {
  const bool shift_jis = page == CodePage::SHIFT_JIS;
  std::unique_ptr<CharsetEncoder>& encoder = shift_jis ? shift_jis_ : ks_;
  if (!encoder) encoder = std::make_unique<CharsetEncoder>(shift_jis ? "CP932" : "EUC-KR");
  return *encoder;
}

uint16_t CodePages::code(char32_t character, CodePage page) {
  if (character == 0) return 0;
  auto bytes = encoder(page).encode(character);
  if (!bytes || bytes->empty() || bytes->size() > 2) return 0;
  auto first = static_cast<uint8_t>((*bytes)[0]);
  if (bytes->size() == 1) return first;
  // Lead byte high, trail byte low: U+3042 in CP932 is 82 A0, giving 82A0h.
  return static_cast<uint16_t>(first << 8 | static_cast<uint8_t>((*bytes)[1]));
}

}  // namespace vokri
