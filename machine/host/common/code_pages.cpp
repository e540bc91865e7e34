#include "machine/host/common/code_pages.h"

namespace vokri {

uint16_t CodePages::code(char32_t character, CodePage page) {
  if (character == 0) return 0;
  auto bytes = (page == CodePage::SHIFT_JIS ? shift_jis_ : ks_).encode(character);
  if (!bytes || bytes->empty() || bytes->size() > 2) return 0;
  auto first = static_cast<uint8_t>((*bytes)[0]);
  if (bytes->size() == 1) return first;
  return static_cast<uint16_t>(first << 8 | static_cast<uint8_t>((*bytes)[1]));
}

}  // namespace vokri
