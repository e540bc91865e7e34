/*
 * Turns a UTF-8 file name into status-line text one character at a time, trying Shift_JIS first,
 * then the Korean code page, then '?'. A character found in the second leaves blanks in the text
 * and an entry in the glyph list, to be painted over them later.
 */
#include "chars/chars.h"
#include "display/display.h"
#include "machine/services.h"

namespace vokri {

namespace {

bool has_high_bytes(std::string_view name) {
  for (char c : name)
    if (static_cast<uint8_t>(c) >= 0x80) return true;
  return false;
}

void append_code(std::string& out, uint16_t code) {
  if (code > 0xFF) out.push_back(static_cast<char>(code >> 8));
  out.push_back(static_cast<char>(code & 0xFF));
}

}  // namespace

// A name from a UTF-8 world seldom is Shift_JIS that reads as UTF-8 too.
StatusName status_name(Services& services, std::string_view name) {
  if (!has_high_bytes(name) || !is_valid_utf8(name)) return {std::string(name), {}};
  StatusName shown;
  while (!name.empty()) {
    Utf8Step step = next_utf8(name);
    name.remove_prefix(step.length);
    uint16_t sjis = services.dos_code_page_code(step.code_point, CodePage::SHIFT_JIS);
    // Control codes are kept out, as the console would act on them instead of showing them.
    if (sjis >= 0x20 && sjis != 0x7F) {
      append_code(shown.text, sjis);
      continue;
    }
    uint16_t ks = services.dos_code_page_code(step.code_point, CodePage::KS_C_5601);
    if (sjis::is_euc_byte(static_cast<uint8_t>(ks >> 8)) &&
        sjis::is_euc_byte(static_cast<uint8_t>(ks & 0xFF))) {
      uint16_t lead = ks >> 8;
      uint16_t trail = ks & 0xFF;
      ks_to_sjis(lead, trail);
      // The offset is taken before the spaces go in: after "ab" it is 2, the first blank.
      shown.glyphs.push_back({shown.text.size(), static_cast<uint16_t>(lead << 8 | trail)});
      shown.text += "  ";
      continue;
    }
    shown.text += '?';
  }
  return shown;
}

}  // namespace vokri
