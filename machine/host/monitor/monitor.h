// The monitor as a user would read it: the console cells decoded to
// characters, and the Hangul glyphs painted over pairs of cells, recognised
// by their exact bitmap among the glyphs of the loaded font; and the
// monitor pixel for pixel.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "font/font.h"
#include "machine/host/common/charset.h"
#include "machine/host/monitor/screen.h"
#include "machine/pc/pc.h"

namespace vokri {

struct RecognisedGlyph {
  int row = 0;
  int column = 0;  // the left one of the glyph's two cells
  int slot = 0;
  std::string character;  // UTF-8: the slot's code as KS C 5601, as Unicode
};

// The Unicode character (UTF-8) that a glyph slot stands for under `font`:
// slot, then its code by the block table, then KS C 5601, then Unicode.
// Empty when the slot has no such character.
std::string slot_character(const FontRecords& font, int slot, KsDecoder& ks);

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
  std::string shown_character(int slot) const;
  const FontRecords& font_;
  mutable std::unique_ptr<Index> index_;
};

// `console` with each recognised glyph's character over its two cells
// (kPlaceholder for a glyph without one, and for a double-byte character
// that a glyph covers by half).
Screen view_screen(Screen console, const std::vector<RecognisedGlyph>& glyphs);

// What the monitor shows at one moment.
struct MonitorReading {
  Screen console;  // the console's cells
  std::vector<RecognisedGlyph> glyphs;
  Screen view;  // the console with the glyphs over it
};

// Reads the monitor with the system's font, which is loaded after the
// monitor is made; one per run, its conversions opened once.
class Monitor {
 public:
  explicit Monitor(const FontRecords& font) : recogniser_(font) {}

  Screen console(const Pc& pc) { return console_screen(pc, sjis_); }
  std::vector<RecognisedGlyph> glyphs(const Pc& pc) const { return recogniser_.recognise(pc); }
  MonitorReading read(const Pc& pc);

 private:
  GlyphRecogniser recogniser_;
  SjisDecoder sjis_;
};

// The monitor pixel for pixel, colours 0..15 (the palmtop's lit pixels 15).
struct IndexedImage;
IndexedImage monitor_image(const Pc& pc);

}  // namespace vokri
