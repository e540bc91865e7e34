// The console font of the emulated console driver: 8 x 16 half-width and
// 16 x 16 full-width glyphs, generated at build time from GNU Unifont
// (fonts/CONSOLE-FONT.md). Every code has a glyph: characters the font lacks
// show a box.
#pragma once

#include <array>
#include <cstdint>

namespace vokri {

// One byte a scan line, most significant bit leftmost.
using HalfWidthGlyph = std::array<uint8_t, 16>;
// Two bytes a scan line, left byte first.
using FullWidthGlyph = std::array<uint8_t, 32>;

// Defined by the generated source of the vokri_console_font library.
extern const HalfWidthGlyph console_half_width_glyphs[256];

inline const HalfWidthGlyph& console_glyph(uint8_t byte) { return console_half_width_glyphs[byte]; }
// The box for bytes that are no lead and trail.
const FullWidthGlyph& console_glyph(uint8_t lead, uint8_t trail);

}  // namespace vokri
