// Reading an open font file into the font records, without a System, so that
// tools can look into fonts the way the loader reads them.
#pragma once

#include <cstdint>
#include <cstdio>

#include "font/font.h"

namespace vokri {

enum class FontFileResult {
  BARE,        // no FONTX2 signature: glyphs from offset 0, table unchanged
  FONTX2,      // header read, table replaced
  BAD_WIDTH,   // FONTX2 width byte not 16; nothing read after it
  BAD_HEIGHT,  // FONTX2 height over 16; glyph_rows already holds it
  UNREADABLE,  // a read failed (EIO, /proc/self/mem): what was stored is no font
};

// Reads the file from its start, a byte at a time; every byte read
// past the end counts as -1 and the arithmetic wraps at 16 bits, so a short
// file is never an error. A read that fails is, whatever came of it.
FontFileResult read_font_file(std::FILE* file, FontRecords& font);

// How much glyph data a font file holds: `wanted` glyphs from slot 0 on (all
// 8224 for a bare file, up to the last slot its table reaches for FONTX2),
// `held` of them whole; a FONTX2 header cut short holds none.
struct FontExtent {
  int wanted = 0;
  int held = 0;
  bool header_cut = false;
  bool short_of_glyphs() const { return header_cut || held < wanted; }
};
// `block_count` is the FONTX2 header's count byte (-1 past the end).
FontExtent font_extent(uintmax_t file_size, FontFileResult kind, int block_count,
                       const FontRecords& font);

}  // namespace vokri
