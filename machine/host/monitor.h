// The monitor as a user would read it: the console cells decoded to UTF-8,
// and the Hangul glyphs painted over pairs of cells, recognised by their
// exact bitmap among the glyphs of the loaded font.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "font/font.h"
#include "machine/pc/pc.h"

namespace vokri {

struct RecognisedGlyph {
  int row = 0;
  int column = 0;         // the left one of the glyph's two cells
  int slot = 0;
  std::string character;  // UTF-8: the slot's code as KS C 5601, as Unicode
};

// One row of cells decoded to UTF-8: a blank cell is a space, half of a
// broken double-byte character U+FFFD; a double-byte character gives one
// code point for its two cells.
std::string decode_text_row(const Pc& pc, int row);
std::vector<std::string> decode_text_rows(const Pc& pc);

// The Unicode character (UTF-8) that a glyph slot stands for under `font`:
// slot, then its code by the block table, then KS C 5601, then Unicode.
// Empty when the slot has no such character.
std::string slot_character(const FontRecords& font, int slot);

class GlyphRecogniser {
 public:
  explicit GlyphRecogniser(const FontRecords& font);
  ~GlyphRecogniser();
  // Every pair of cells whose 16 scan lines from the cell's top show exactly
  // a non-blank glyph of the font, scanned left to right per row. Nothing
  // before the font is loaded.
  std::vector<RecognisedGlyph> recognise(const Pc& pc) const;

 private:
  struct Index;
  const FontRecords& font_;
  mutable std::unique_ptr<Index> index_;
};

// `text` rows with each recognised glyph's character over its two cells
// (U+FFFD for a glyph without one, and for a double-byte character that a
// glyph covers by half).
std::vector<std::string> view_rows(const Pc& pc, const std::vector<RecognisedGlyph>& glyphs);

// The monitor pixel for pixel, colours 0..15 (the palmtop's lit pixels 15).
struct IndexedImage;
IndexedImage monitor_image(const Pc& pc);

// `bytes` in `charset` (an iconv name such as "CP932" or "EUC-KR") as UTF-8;
// nothing when they are no complete sequence of it.
std::optional<std::string> convert_to_utf8(const char* charset, std::string_view bytes);

}  // namespace vokri
