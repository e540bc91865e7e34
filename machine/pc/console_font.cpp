/*
 * Finds the glyph of a double-byte character, trying the unpacked status line glyphs first and
 * giving the box for pairs that have no index.
 */
#include "machine/pc/console_font.h"

#include <cstddef>

#include "machine/pc/console_font_data.h"

namespace vokri {

const FullWidthGlyph& console_glyph(uint8_t lead, uint8_t trail) {
  const auto code = static_cast<uint16_t>(lead << 8 | trail);
  for (std::size_t k = 0; k < kStatusLineCodes.size(); ++k) {
    if (kStatusLineCodes[k] == code) return console_status_line_glyphs[k];
  }
  const int i = sjis::pair_index(lead, trail);
  if (i < 0) return console_full_width_box;
  return console_pair_glyph(i);
}

}  // namespace vokri
