// The frame a terminal shows for the emulated PC's screen: the console's
// cells as characters, with each recognised Hangul glyph as the character
// it is over its two cells.
#pragma once

#include <vector>

#include "machine/host/monitor.h"
#include "machine/host/terminal_charset.h"
#include "machine/host/terminal_frame.h"
#include "machine/pc/pc.h"

namespace vokri {

// The terminal's width of a character in the current locale: 1 or 2, or
// -1 when it can't be shown (or must not be sent).
int terminal_width(char32_t c);

// Blank cells whose pixels show something (painted over, but no glyph of
// the font) become placeholders, so nothing on the screen is lost unseen.
TerminalFrame frame_from_pc(const Pc& pc, const std::vector<RecognisedGlyph>& glyphs,
                            SjisDecoder& sjis, CharsetDecoder& utf8);

}  // namespace vokri
