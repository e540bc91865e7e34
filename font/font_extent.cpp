#include <algorithm>

#include "font/font_file.h"

namespace vokri {

namespace {

constexpr uintmax_t kHeaderBytes = 18;

// One past the last slot a code can reach, walking the blocks as the lookup
// does (16-bit sums; a block whose end lies below its start holds no code).
int slots_reached(const CodeBlockTable& table) {
  uint16_t sum = 0;
  int reached = 0;
  for (const CodeBlock& block : table) {
    if (block.start == 0) break;
    auto size = static_cast<uint16_t>(block.end - block.start + 1);
    if (block.start <= block.end) reached = std::max(reached, std::min(sum + size, kGlyphSlots));
    sum = static_cast<uint16_t>(sum + size);
  }
  return reached;
}

int whole_glyphs(uintmax_t data_bytes, int rows) {
  uintmax_t glyph_bytes = 2u * static_cast<uintmax_t>(rows);
  return static_cast<int>(std::min<uintmax_t>(data_bytes / glyph_bytes, kGlyphSlots));
}

}  // namespace

FontExtent font_extent(uintmax_t file_size, FontFileResult kind, int block_count,
                       const FontRecords& font) {
  if (kind == FontFileResult::BARE) return {kGlyphSlots, whole_glyphs(file_size, 16), false};
  uintmax_t data_start = kHeaderBytes + 4u * static_cast<uintmax_t>(std::max(block_count, 0));
  FontExtent extent{slots_reached(font.code_block_table), 0, file_size < data_start};
  // A height of 0 reads no rows at all: nothing can be missing.
  if (font.glyph_rows <= 0)
    extent.held = extent.wanted;
  else if (!extent.header_cut)
    extent.held = whole_glyphs(file_size - data_start, font.glyph_rows);
  return extent;
}

}  // namespace vokri
