#include <cstddef>

#include "font/font.h"

namespace vokri {

std::optional<uint16_t> find_slot(const CodeBlockTable& table, uint16_t code) {
  uint16_t sum = 0;
  for (const CodeBlock& block : table) {
    if (block.start == 0) return std::nullopt;
    if (block.start <= code && code <= block.end) {
      return static_cast<uint16_t>(sum + static_cast<uint16_t>(code - block.start));
    }
    sum = static_cast<uint16_t>(sum + static_cast<uint16_t>(block.end - block.start + 1));
  }
  // A full table without a terminator cannot come from a file (at most 255
  // blocks are read), but it must not walk off the end either.
  return std::nullopt;
}

uint16_t glyph_index(const CodeBlockTable& table, uint16_t code) {
  return find_slot(table, code).value_or(0);
}

// A block whose end lies below its start holds no code but still takes up
// its size.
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

const Glyph& glyph_at(const FontRecords& font, int slot) {
  if (slot < 0 || slot >= kGlyphSlots) slot = 0;
  return font.glyph_store[static_cast<size_t>(slot)];
}

}  // namespace vokri
