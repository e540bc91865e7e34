/*
 * Follows a glyph slot through the block table to its KS code and on to UTF-8, giving up with an
 * empty string at the first step that fails.
 */
#include "machine/host/monitor.h"

namespace vokri {

std::string slot_character(const FontRecords& font, int slot) {
  if (slot < 0 || slot >= kGlyphSlots) return {};
  auto code = slot_code(font.code_block_table, slot);
  if (!code) return {};
  uint16_t ks = sjis_form_to_ks(*code);
  if (ks == 0) return {};
  const char euc[2] = {static_cast<char>(ks >> 8), static_cast<char>(ks & 0xFF)};
  return convert_to_utf8("EUC-KR", std::string_view(euc, 2)).value_or(std::string());
}

}  // namespace vokri
