/*
 * Turns glyph slots and KS codes into UTF-8 text, giving an empty string where a code has no
 * character.
 */
#include <algorithm>
#include <optional>

#include "machine/host/monitor/monitor.h"

namespace vokri {

// Keeps at most four bytes, the longest UTF-8 sequence; bytes that don't decode stay, with
// kNoCodePoint as their code point.
Utf8Character::Utf8Character(std::string_view text)
    : size(static_cast<uint8_t>(std::min<size_t>(text.size(), 4))) {
  std::copy_n(text.data(), size, bytes.data());
  code_point_ = code_point_of_utf8(*this).value_or(kNoCodePoint);
}

Utf8Character Utf8Character::of(char32_t code_point) {
  Utf8Character character;
  character.size = static_cast<uint8_t>(put_utf8(code_point, character.bytes.data()));
  // A size of 0 leaves the code point at its default.
  if (character.size > 0) character.code_point_ = code_point;
  return character;
}

std::string ks_character(uint16_t ks, KsDecoder& ks_decoder) {
  if (ks == 0) return {};
  auto c = ks_decoder.character(ks);
  return c ? utf8_of(*c) : std::string();
}

std::string slot_character(const FontRecords& font, int slot, KsDecoder& ks_decoder) {
  if (slot >= kGlyphSlots) return {};
  return ks_character(slot_ks_code(font.code_block_table, slot), ks_decoder);
}

}  // namespace vokri
