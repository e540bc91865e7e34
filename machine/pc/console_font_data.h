// The full-width half of the console font as its generator writes it.
//
// The glyphs of a lead byte (188 trails, 6 KB) are one deflate stream, unpacked
// the first time a glyph of that lead is drawn: packed, the font takes 160 KB
// of the program instead of 361 KB, and the kernel maps a program's file
// pages a large piece at a time, so all of a table inside it ends up resident
// whether it is read or not.
#pragma once

#include <array>
#include <cstdint>

#include "chars/chars.h"
#include "machine/pc/console_font.h"

namespace vokri {

inline constexpr int kGlyphsPerLead = sjis::kTrailCount;

// Lead n's stream is console_full_width_packed[starts[n]] up to starts[n + 1],
// n the lead's place in sjis::pair_index order.
extern const uint8_t console_full_width_packed[];
extern const uint32_t console_full_width_starts[sjis::kLeadCount + 1];
// Where there is no zlib (the web page's WebAssembly) the generator writes
// the glyphs as they are, in sjis::pair_index order, instead of the streams;
// the page's transfer is compressed anyway.
extern const FullWidthGlyph console_full_width_plain[];
// The glyph of a pair index, from whichever of the two the build has.
const FullWidthGlyph& console_pair_glyph(int index);
extern const FullWidthGlyph console_full_width_box;

// The full-width characters of the status line (ＡＮ ＫＷ ＫＳ 終了), which every
// screen shows, kept unpacked: a screen of Hangul then unpacks no lead.
inline constexpr std::array<uint16_t, 7> kStatusLineCodes = {0x8260, 0x826A, 0x826D, 0x8272,
                                                             0x8276, 0x8F49, 0x97B9};
extern const FullWidthGlyph console_status_line_glyphs[kStatusLineCodes.size()];

}  // namespace vokri
