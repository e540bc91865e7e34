/*
 * Finds printer glyphs in the build-time tables by binary search and copies each into its face's
 * cache, so that a repeated code costs one hash lookup.
 */
#include <algorithm>
#include <unordered_map>

#include "machine/host/browser/wasm/printer_font_table.h"
#include "preview/detail.h"

namespace vokri::preview {

struct Fonts::Face {
  const FontTable* table = nullptr;
  std::unordered_map<uint32_t, Glyph> cache;
};

// The font folder is the build's: the table holds what it had.
Fonts::Fonts(const std::string& /*dir*/, Reporter& /*reporter*/)
    : ank_(std::make_unique<Face>(Face{&printer_ank_table, {}})),
      kanji_(std::make_unique<Face>(Face{&printer_kanji_table, {}})) {}

Fonts::~Fonts() = default;

const Glyph* Fonts::ank(uint8_t code) { return lookup(ank_.get(), code); }
const Glyph* Fonts::kanji(uint16_t jis) { return lookup(kanji_.get(), jis); }

const Glyph* Fonts::lookup(Face* face, uint32_t code) {
  auto it = face->cache.find(code);
  if (it == face->cache.end()) {
    const FontTable& t = *face->table;
    Glyph glyph;
    const uint16_t* end = t.codes + t.count;
    // Needs codes in ascending order; the comparison after it tells a found code from the next
    // higher one.
    const uint16_t* at = std::lower_bound(t.codes, end, code);
    if (at != end && *at == code) {
      const auto i = static_cast<size_t>(at - t.codes);
      glyph.width = t.widths[i];
      // Glyph 3 of a table 24 rows high starts at row 72.
      const uint32_t* rows = t.rows + i * static_cast<size_t>(t.height);
      glyph.rows.assign(rows, rows + t.height);
    }
    it = face->cache.emplace(code, std::move(glyph)).first;
  }
  // A zero width means no glyph. The pointer stays valid as the cache grows, since unordered_map
  // doesn't move its elements.
  return it->second.width > 0 ? &it->second : nullptr;
}

}  // namespace vokri::preview
