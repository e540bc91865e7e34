// The printers' character sets as a table made at build time from the
// same X11 fonts through the same reading (tools/mkprinterfont.cpp), for
// a build without FreeType (the web page's WebAssembly).
#pragma once

#include <cstdint>

namespace vokri::preview {

struct FontTable {
  int height = 0;  // rows a glyph
  int count = 0;   // glyphs, by ascending code
  const uint16_t* codes = nullptr;
  const uint8_t* widths = nullptr;
  const uint32_t* rows = nullptr;  // `height` a glyph
};

extern const FontTable printer_ank_table;
extern const FontTable printer_kanji_table;

}  // namespace vokri::preview
