#include <array>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "machine/host/monitor/monitor.h"

namespace vokri {

namespace {

// 16 scan lines of two bytes, left byte first, most significant bit leftmost:
// the layout of a glyph row word's low and high byte.
using Bitmap = std::array<uint8_t, 32>;

struct BitmapHash {
  size_t operator()(const Bitmap& bitmap) const {
    uint64_t words[4];
    std::memcpy(words, bitmap.data(), sizeof words);
    uint64_t h = 0x9E3779B97F4A7C15ull;
    for (uint64_t w : words) h = (h ^ w) * 0xFF51AFD7ED558CCDull + (h >> 29);
    return static_cast<size_t>(h);
  }
};

Bitmap glyph_bitmap(const Glyph& glyph) {
  Bitmap bitmap{};
  for (size_t r = 0; r < glyph.size(); ++r) {
    bitmap[2 * r] = static_cast<uint8_t>(glyph[r] & 0xFF);
    bitmap[2 * r + 1] = static_cast<uint8_t>(glyph[r] >> 8);
  }
  return bitmap;
}

bool blank(const Bitmap& bitmap) {
  for (uint8_t b : bitmap)
    if (b) return false;
  return true;
}

// The monitor as glyph dots, eight pixels a byte: a dot is a pixel in
// colour 0Fh on VGA (text is drawn in the attribute's colours), any lit
// pixel on the palmtop.
struct DotScreen {
  int byte_columns = 0;
  int height = 0;
  std::vector<uint8_t> bytes;

  explicit DotScreen(const Pc& pc)
      : byte_columns(pc.pixel_width() / 8),
        height(pc.pixel_height()),
        bytes(static_cast<size_t>(byte_columns) * static_cast<size_t>(height)) {
    const bool palmtop = pc.config().palmtop;
    size_t i = 0;
    for (int y = 0; y < height; ++y) {
      for (int column = 0; column < byte_columns; ++column) {
        uint8_t byte = 0;
        for (int bit = 0; bit < 8; ++bit) {
          uint8_t colour = pc.pixel(column * 8 + bit, y);
          byte = static_cast<uint8_t>(byte << 1 | (palmtop ? colour != 0 : colour == 15));
        }
        bytes[i++] = byte;
      }
    }
  }

  uint8_t at(int column, int y) const {
    if (y >= height || column >= byte_columns) return 0;
    return bytes[static_cast<size_t>(y) * static_cast<size_t>(byte_columns) +
                 static_cast<size_t>(column)];
  }

  Bitmap pair_at(int column, int top) const {
    Bitmap bitmap;
    for (int line = 0; line < 16; ++line) {
      bitmap[static_cast<size_t>(2 * line)] = at(column, top + line);
      bitmap[static_cast<size_t>(2 * line + 1)] = at(column + 1, top + line);
    }
    return bitmap;
  }
};

}  // namespace

struct GlyphRecogniser::Index {
  std::unordered_map<Bitmap, int, BitmapHash> first_slot;
  std::unordered_map<int, std::vector<int>> same_bitmap;  // first slot: the later ones
  std::unordered_map<int, std::string> characters;        // filled as slots are seen
  KsDecoder ks;
};

// A bitmap that slots of different characters share (a font cut short
// reads all its missing slots as one block) tells no character: none is
// shown, so the terminal never shows one that the screen doesn't.
std::string GlyphRecogniser::shown_character(int slot) const {
  std::string character = slot_character(font_, slot, index_->ks);
  auto shared = index_->same_bitmap.find(slot);
  if (shared == index_->same_bitmap.end()) return character;
  for (int other : shared->second) {
    if (slot_character(font_, other, index_->ks) != character) return {};
  }
  return character;
}

GlyphRecogniser::GlyphRecogniser(const FontRecords& font) : font_(font) {}
GlyphRecogniser::~GlyphRecogniser() = default;

std::vector<RecognisedGlyph> GlyphRecogniser::recognise(const Pc& pc) const {
  if (!font_.loaded) return {};
  if (!index_) {
    index_ = std::make_unique<Index>();
    for (int slot = 0; slot < kGlyphSlots; ++slot) {
      Bitmap bitmap = glyph_bitmap(font_.glyph_store[static_cast<size_t>(slot)]);
      if (blank(bitmap)) continue;
      auto [first, added] = index_->first_slot.emplace(bitmap, slot);
      if (!added) index_->same_bitmap[first->second].push_back(slot);
    }
  }
  std::vector<RecognisedGlyph> found;
  if (index_->first_slot.empty()) return found;
  const DotScreen dots(pc);
  for (int row = 0; row < pc.rows(); ++row) {
    const int top = row * pc.cell_height();
    for (int column = 0; column + 1 < pc.columns();) {
      Bitmap bitmap = dots.pair_at(column, top);
      auto match = blank(bitmap) ? index_->first_slot.end() : index_->first_slot.find(bitmap);
      if (match == index_->first_slot.end()) {
        ++column;
        continue;
      }
      int slot = match->second;
      auto known = index_->characters.find(slot);
      if (known == index_->characters.end())
        known = index_->characters.emplace(slot, shown_character(slot)).first;
      found.push_back({row, column, slot, known->second});
      column += 2;
    }
  }
  return found;
}

}  // namespace vokri
