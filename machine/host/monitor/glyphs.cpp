#include <cstring>

#include "machine/host/monitor/monitor.h"

namespace vokri {

namespace {

// Twice the store's slots: probes stay short.
constexpr size_t kIndexSize = 16384;
constexpr int16_t kNoSlot = -1;

size_t bitmap_hash(const Glyph& bitmap) {
  uint64_t words[4];
  std::memcpy(words, bitmap.data(), sizeof words);
  uint64_t h = 0x9E3779B97F4A7C15ull;
  for (uint64_t w : words) h = (h ^ w) * 0xFF51AFD7ED558CCDull + (h >> 29);
  return static_cast<size_t>(h ^ (h >> 32)) & (kIndexSize - 1);
}

bool blank(const Glyph& bitmap) {
  for (uint16_t word : bitmap)
    if (word) return false;
  return true;
}

}  // namespace

// Open addressing over the store itself: a slot number an entry, the
// bitmaps compared where they are.
GlyphIndex::GlyphIndex(const GlyphStore& store) : store_(store), table_(kIndexSize, kNoSlot) {
  for (int slot = 0; slot < kGlyphSlots; ++slot) {
    const Glyph& glyph = store[static_cast<size_t>(slot)];
    if (blank(glyph)) continue;
    size_t at = bitmap_hash(glyph);
    while (table_[at] != kNoSlot && store_[static_cast<size_t>(table_[at])] != glyph)
      at = (at + 1) & (kIndexSize - 1);
    if (table_[at] == kNoSlot) {
      table_[at] = static_cast<int16_t>(slot);
    } else {
      same_bitmap_[table_[at]].push_back(slot);  // the first slot is the one found
    }
  }
}

const std::vector<int>& GlyphIndex::same_bitmap(int first_slot) const {
  static const std::vector<int> none;
  auto found = same_bitmap_.find(first_slot);
  return found == same_bitmap_.end() ? none : found->second;
}

int GlyphIndex::find(const Glyph& bitmap) const {
  if (blank(bitmap)) return -1;
  for (size_t at = bitmap_hash(bitmap); table_[at] != kNoSlot; at = (at + 1) & (kIndexSize - 1)) {
    if (store_[static_cast<size_t>(table_[at])] == bitmap) return table_[at];
  }
  return -1;
}

uint8_t glyph_dots(const Pc& pc, int column, int y) {
  const std::array<uint8_t, 4> planes = pc.scan_bytes(column, y);
  if (pc.config().palmtop) return planes[0];
  return static_cast<uint8_t>(planes[0] & planes[1] & planes[2] & planes[3]);
}

bool cell_inked(const Pc& pc, int row, int column) {
  const uint8_t background = pc.cell(row, column).attribute >> 4 & 0x07;
  const int top = row * pc.cell_height();
  for (int y = top; y < top + pc.cell_height(); ++y) {
    const std::array<uint8_t, 4> planes = pc.scan_bytes(column, y);
    if (pc.config().palmtop) {
      // Its pixels are 0 or 15: only a black background can be blank.
      if (background != 0 || planes[0] != 0) return true;
      continue;
    }
    for (size_t p = 0; p < planes.size(); ++p)
      if (planes[p] != ((background >> p) & 1 ? 0xFF : 0x00)) return true;
  }
  return false;
}

DotScreen::DotScreen(const Pc& pc)
    : byte_columns(pc.columns()),
      height(pc.pixel_height()),
      bytes(static_cast<size_t>(byte_columns) * static_cast<size_t>(height)) {}

void DotScreen::read(const Pc& pc, int column, int first_y, int lines) {
  for (int y = first_y; y < first_y + lines && y < height; ++y)
    bytes[static_cast<size_t>(y) * static_cast<size_t>(byte_columns) +
          static_cast<size_t>(column)] = glyph_dots(pc, column, y);
}

bool DotScreen::read_cell(const Pc& pc, int row, int column) {
  std::array<std::array<uint8_t, 4>, 64> lines;
  pc.cell_scan_bytes(row, column, lines.data());
  const bool palmtop = pc.config().palmtop;
  const uint8_t background = pc.cell(row, column).attribute >> 4 & 0x07;
  std::array<uint8_t, 4> blank{};
  for (size_t p = 0; p < blank.size(); ++p) blank[p] = (background >> p) & 1 ? 0xFF : 0x00;
  bool inked = palmtop && background != 0;
  const int cell_lines = pc.cell_height();
  const int top = row * cell_lines;
  for (int y = 0; y < cell_lines; ++y) {
    const std::array<uint8_t, 4>& planes = lines[static_cast<size_t>(y)];
    bytes[static_cast<size_t>(top + y) * static_cast<size_t>(byte_columns) +
          static_cast<size_t>(column)] =
        palmtop ? planes[0] : static_cast<uint8_t>(planes[0] & planes[1] & planes[2] & planes[3]);
    inked = inked || (palmtop ? planes[0] != 0 : planes != blank);
  }
  return inked;
}

Glyph DotScreen::pair_at(int column, int top) const {
  Glyph bitmap{};
  for (int line = 0; line < 16 && top + line < height; ++line) {
    const size_t at = static_cast<size_t>(top + line) * static_cast<size_t>(byte_columns) +
                      static_cast<size_t>(column);
    bitmap[static_cast<size_t>(line)] = static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
  }
  return bitmap;
}

GlyphRecogniser::GlyphRecogniser(const FontRecords& font) : font_(font) {}
GlyphRecogniser::~GlyphRecogniser() = default;

int GlyphRecogniser::slot_of(const Glyph& bitmap) const {
  if (!font_.loaded) return -1;
  if (!index_) index_ = std::make_unique<GlyphIndex>(font_.glyph_store);
  return index_->find(bitmap);
}

std::string GlyphRecogniser::shown_character(int slot) const {
  std::string character = slot_character(font_, slot, ks_);
  for (int other : index_->same_bitmap(slot))
    if (slot_character(font_, other, ks_) != character) return {};
  return character;
}

const std::string& GlyphRecogniser::character(int slot) const {
  auto known = characters_.find(slot);
  if (known == characters_.end()) known = characters_.emplace(slot, shown_character(slot)).first;
  return known->second;
}

void GlyphRecogniser::walk_row(int row, const int* slots, int columns,
                               std::vector<RecognisedGlyph>& found) const {
  for (int column = 0; column + 1 < columns;) {
    const int slot = slots[column];
    if (slot < 0) {
      ++column;
      continue;
    }
    found.push_back({row, column, slot, character(slot)});
    column += 2;
  }
}

std::vector<RecognisedGlyph> GlyphRecogniser::recognise(const Pc& pc) const {
  std::vector<RecognisedGlyph> found;
  if (!font_.loaded) return found;
  DotScreen dots(pc);
  for (int column = 0; column < pc.columns(); ++column) dots.read(pc, column, 0, dots.height);
  std::vector<int> slots(static_cast<size_t>(pc.columns()), -1);
  for (int row = 0; row < pc.rows(); ++row) {
    for (int column = 0; column + 1 < pc.columns(); ++column)
      slots[static_cast<size_t>(column)] = slot_of(dots.pair_at(column, row * pc.cell_height()));
    walk_row(row, slots.data(), pc.columns(), found);
  }
  return found;
}

}  // namespace vokri
