/*
 * Full-width glyphs straight from an array; index must lie within it.
 */
#include "machine/pc/console_font_data.h"

namespace vokri {

const FullWidthGlyph& console_pair_glyph(int index) { return console_full_width_plain[index]; }

}  // namespace vokri
