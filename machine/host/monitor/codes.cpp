#include <optional>

#include "machine/host/monitor/monitor.h"
#include "machine/shift_jis.h"

namespace vokri {

namespace {

// The code of the block that holds `slot`, walking the blocks as the lookup
// does (16-bit sizes and sums); a block whose end lies below its start
// holds no code but still takes up its size.
std::optional<uint16_t> slot_code(const CodeBlockTable& table, int slot) {
  uint16_t sum = 0;
  for (const CodeBlock& block : table) {
    if (block.start == 0) break;
    auto size = static_cast<uint16_t>(block.end - block.start + 1);
    auto offset = static_cast<uint16_t>(slot - sum);
    if (block.start <= block.end && offset < size)
      return static_cast<uint16_t>(block.start + offset);
    sum = static_cast<uint16_t>(sum + size);
  }
  return std::nullopt;
}

}  // namespace

uint16_t sjis_form_to_ks(uint16_t code) {
  int lead = code >> 8;
  int trail = code & 0xFF;
  if (!sjis::is_jis_lead(static_cast<uint8_t>(lead)) || !sjis::is_trail(static_cast<uint8_t>(trail)))
    return 0;
  // rows 2 * row_pair + 1 and 2 * row_pair + 2
  int row_pair = lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31;
  int row, cell;
  if (sjis::is_even_row_trail(static_cast<uint8_t>(trail))) {
    row = 2 * row_pair + 2, cell = trail - 0x9E;
  } else {
    row = 2 * row_pair + 1, cell = trail <= 0x7E ? trail - 0x3F : trail - 0x40;
  }
  return static_cast<uint16_t>((row + 0xA0) << 8 | (cell + 0xA0));
}

std::string slot_character(const FontRecords& font, int slot, KsDecoder& ks_decoder) {
  if (slot < 0 || slot >= kGlyphSlots) return {};
  auto code = slot_code(font.code_block_table, slot);
  if (!code) return {};
  uint16_t ks = sjis_form_to_ks(*code);
  if (ks == 0) return {};
  auto c = ks_decoder.character(ks);
  return c ? utf8_of(*c) : std::string();
}

}  // namespace vokri
