// The Hangul glyphs painted on the monitor, recognised by their exact
// bitmap among the glyphs of the loaded font, and the character each one
// is drawn for.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "font/font.h"
#include "machine/host/common/charset.h"
#include "machine/host/monitor/dots.h"
#include "machine/pc/pc.h"

namespace vokri {

// One character as UTF-8, or none: a plain value, as cheap to copy and to
// drop as the numbers beside it (a screen holds a thousand glyphs). Its
// code point is decoded once, for hosts that show it a frame at a time.
struct Utf8Character {
  std::array<char, 4> bytes{};
  uint8_t size = 0;

  Utf8Character() = default;
  // Keeps the first four bytes: one character's at most.
  Utf8Character(std::string_view text);
  Utf8Character(const char* text) : Utf8Character(std::string_view(text)) {}
  Utf8Character(const std::string& text) : Utf8Character(std::string_view(text)) {}
  // Empty for no character (a surrogate, past U+10FFFF).
  static Utf8Character of(char32_t code_point);
  operator std::string_view() const { return {bytes.data(), size}; }
  bool empty() const { return size == 0; }
  void clear() { *this = {}; }
  // None when the bytes are not exactly one character.
  std::optional<char32_t> code_point() const {
    if (code_point_ == kNoCodePoint) return std::nullopt;
    return code_point_;
  }
  friend bool operator==(const Utf8Character& a, std::string_view b) {
    return std::string_view(a) == b;
  }

 private:
  static constexpr char32_t kNoCodePoint = 0xFFFFFFFF;
  char32_t code_point_ = kNoCodePoint;
};

struct RecognisedGlyph {
  int row = 0;
  int column = 0;  // the left one of the glyph's two cells
  int slot = 0;
  Utf8Character character;  // the slot's code as KS C 5601, as Unicode
};

// The Unicode character (UTF-8) that a glyph slot stands for under `font`:
// slot, then its code by the block table, then KS C 5601, then Unicode.
// Empty when the slot has no such character.
std::string slot_character(const FontRecords& font, int slot, KsDecoder& ks);
// The same from the slot's KS C 5601 code (0 for none).
std::string ks_character(uint16_t ks, KsDecoder& ks_decoder);

// A pair's dots as a bitmap, held where they are cheap to hash and
// compare (glyphs.cpp).
struct PairDots;

// The font's glyphs by their bitmaps: an open-addressed table of the first
// slot of each non-blank bitmap, sized to the font (no copies of the
// bitmaps), and per slot the next slot with its bitmap.
class GlyphIndex {
 public:
  explicit GlyphIndex(const GlyphStore& store);
  // The first slot whose glyph is exactly `bitmap`; -1 for none, and always
  // for a blank bitmap.
  int find(const Glyph& bitmap) const;
  // What a look-up reads, held apart from the vectors (glyphs.cpp).
  struct Table;
  Table table() const;
  // The next slot after `slot` with the same bitmap, -1 for none.
  int next_with_same_bitmap(int slot) const {
    const uint16_t next = next_same_[static_cast<size_t>(slot)];
    return next == kNoSlot ? -1 : next;
  }

 private:
  static constexpr uint16_t kNoSlot = 0xFFFF;

  const GlyphStore& store_;
  // An entry is its slot in the low bits and bits of the hash above them,
  // so that most misses never touch the store; all bits set when empty.
  std::vector<uint32_t> entries_;
  int shift_ = 64;                         // the hash's top bits from here on are the home entry
  std::unique_ptr<uint16_t[]> next_same_;  // kNoSlot for none
};

class GlyphRecogniser {
 public:
  explicit GlyphRecogniser(const FontRecords& font);
  ~GlyphRecogniser();
  // Every pair of cells whose 16 scan lines from the cell's top show exactly
  // a non-blank glyph of the font, scanned left to right per row. Nothing
  // before the font is loaded.
  std::vector<RecognisedGlyph> recognise(const Pc& pc) const;

  // The first slot that shows `bitmap`, -1 for none or before the font is
  // loaded. The index is made at the first look-up once the store is final.
  int slot_of(const Glyph& bitmap) const;
  // The slot the pair of cells from `column` shows in `dots` from scan line
  // `top`, in plain or in reverse video (column + 1 on the screen).
  int slot_at_reading_all(const DotScreen& dots, int column, int top) const;
  // The same from `row`, made by dots.pair_row(top): a pair it tells blank
  // is no glyph unread, and one without a reverse-video cell under it has
  // the same dots in reverse video.
  int slot_at(const DotScreen& dots, const PairRow& row, int column) const;
  // The glyphs of the row `pairs` was made for (dots.pair_row), as a walk
  // with slot_at: a pair whose `changed` byte is set is read, its slot put
  // in `slots` and the byte cleared; the others show the slot `slots`
  // holds.
  void walk_pairs(const DotScreen& dots, const PairRow& pairs, int row, uint8_t* changed,
                  int* slots, std::vector<RecognisedGlyph>& found) const;
  bool font_loaded() const { return font_.loaded; }
  // The character the terminal may show for a recognised slot: none where
  // slots of different characters share the bitmap (a font cut short reads
  // all its missing slots as one block), so the terminal never shows a
  // character that the screen doesn't.
  Utf8Character character(int slot) const {
    const size_t at = static_cast<size_t>(slot);
    if (at < character_of_.size() && character_of_[at] >= 0)
      return characters_[static_cast<size_t>(character_of_[at])];
    return first_character(slot);
  }
  // The glyphs of a row, left to right, from slot_at(c), the slot that
  // cells c and c + 1 show: a glyph takes both its cells, so the pair that
  // starts on its right cell is never asked for.
  template <typename SlotAt>
  void walk_row(int row, int columns, SlotAt slot_at, std::vector<RecognisedGlyph>& found) const {
    for (int column = 0; column + 1 < columns;) {
      const int slot = slot_at(column);
      if (slot < 0) {
        ++column;
        continue;
      }
      found.push_back({row, column, slot, character(slot)});
      column += 2;
    }
  }

 private:
  const GlyphIndex* index() const;
  Utf8Character first_character(int slot) const;
  Utf8Character code_character(int slot) const;

  const FontRecords& font_;
  mutable std::unique_ptr<GlyphIndex> index_;
  mutable std::vector<uint16_t> code_of_slot_;  // font_slot_code_table, made at the first character
  mutable std::vector<int16_t> character_of_;   // per slot: its entry in characters_, -1 unknown
  mutable std::vector<Utf8Character> characters_;  // filled as slots are seen
  mutable KsDecoder ks_;
};

}  // namespace vokri
