#include <cstddef>

#include "font/font.h"

namespace vokri {

uint16_t glyph_index(const CodeBlockTable& table, uint16_t code) {
  uint16_t sum = 0;
  for (const CodeBlock& block : table) {
    if (block.start == 0) return 0;
    if (block.start <= code && code <= block.end) {
      return static_cast<uint16_t>(sum + static_cast<uint16_t>(code - block.start));
    }
    sum = static_cast<uint16_t>(sum + static_cast<uint16_t>(block.end - block.start + 1));
  }
  // A full table without a terminator cannot come from a file (at most 255
  // blocks are read), but it must not walk off the end either.
  return 0;
}

const Glyph& glyph_at(const FontRecords& font, int slot) {
  if (slot < 0 || slot >= kGlyphSlots) slot = 0;
  return font.glyph_store[static_cast<size_t>(slot)];
}

}  // namespace vokri
