#include <cstddef>

#include "font/font.h"

namespace vokri {

const Glyph& glyph_at(const FontRecords& font, int slot) {
  if (slot < 0 || slot >= kGlyphSlots) slot = 0;
  return font.glyph_store[static_cast<size_t>(slot)];
}

}  // namespace vokri
