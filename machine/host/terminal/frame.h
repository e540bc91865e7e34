// The frame a terminal shows for the emulated PC's screen: the monitor's
// console cells as characters the terminal can show, with each recognised
// Hangul glyph as the character it is over its two cells. A frame is a
// Screen; the host sends the difference between two of them (diff.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "machine/host/monitor/monitor.h"
#include "machine/host/monitor/screen.h"
#include "machine/pc/pc.h"

namespace vokri {

// The terminal's width of a character in the current locale: 1 or 2, or
// -1 when it can't be shown (or must not be sent).
int terminal_width(char32_t c);

// Whether LC_CTYPE's locale changed since the last question: caches of what
// the locale says of characters are forgotten then.
class LocaleWatch {
 public:
  bool changed();

 private:
  std::string name_;
  bool asked_ = false;
};

// The terminal widths of characters, each asked of the locale once: a page
// of Hangul holds a few hundred different characters in a thousand cells,
// and the next page mostly the same ones, spread over 11,172 code points.
// Forgotten when the locale changes.
class CharacterWidths {
 public:
  int of(char32_t c) { return c >= 0x20 && c < 0x7F ? 1 : width_of(c); }
  // Called before a frame: the locale may have changed since the last.
  // True when it has, and the widths are asked again.
  bool follow_locale();

 private:
  int width_of(char32_t c);
  static constexpr size_t kEntries = 4096;
  struct Entry {
    char32_t character = 0x110000;  // no character's
    int width = 0;
  };
  std::array<Entry, kEntries> entries_{};
  LocaleWatch locale_;
};

// Puts a character at (row, column), keeping double-width characters whole:
// one that would not fit, or that the terminal can't show, becomes
// placeholders. `width` is the terminal's width of the character (1 or 2,
// anything else: not showable).
void put_character(Screen& frame, int row, int column, char32_t c, int width);

// The frame cut or padded with blanks to the terminal's size, without half
// a double-width character at the right edge.
Screen fit_frame(const Screen& frame, int rows, int columns);

// `console` is the monitor's reading of the PC's cells. Blank cells whose
// pixels show something (painted over, but no glyph of the font) become
// placeholders, so nothing on the screen is lost unseen.
Screen terminal_frame(const Pc& pc, const Screen& console,
                      const std::vector<RecognisedGlyph>& glyphs);
// The same from what a Monitor keeps: `inked` per cell, row by row.
Screen terminal_frame(const Screen& console, const std::vector<RecognisedGlyph>& glyphs,
                      const std::vector<uint8_t>& inked, CharacterWidths& widths);
// Row `row` of that frame alone, into `frame` (of the console's size), from
// the glyphs of the row: a row depends on nothing outside it.
void terminal_frame_row(const Screen& console, int row, std::span<const RecognisedGlyph> row_glyphs,
                        const std::vector<uint8_t>& inked, CharacterWidths& widths, Screen& frame);

}  // namespace vokri
