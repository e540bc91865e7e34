/*
 * Turns glyphs given by slot number into the bytes of a font file, bare or with a FONTX2 header
 * and block table. Both forms end in glyph_bytes, which writes the slots in ascending order with
 * no gaps, so a glyph's offset follows from its slot and the rows per glyph.
 */
#include "tests/support/font_writer.h"

#include "control/system.h"

namespace vokri::testing {

Glyph uniform_glyph(uint16_t row_word) {
  Glyph glyph;
  glyph.fill(row_word);
  return glyph;
}

Glyph numbered_glyph(int slot) {
  Glyph glyph;
  glyph.fill(0x8001);  // a frame at both edges
  glyph[0] = 0xFFFF;
  glyph[1] = static_cast<uint16_t>(slot);
  glyph[2] = static_cast<uint16_t>(~slot);
  return glyph;
}

namespace {

// Low byte first whatever the host's byte order: 0x8001 becomes 01 80.
void append_word(std::string& bytes, uint16_t word) {
  bytes.push_back(static_cast<char>(word & 0xFF));
  bytes.push_back(static_cast<char>(word >> 8));
}

Glyph glyph_of(const FontGlyphs& glyphs, int slot) {
  auto it = glyphs.slots.find(slot);
  if (it != glyphs.slots.end()) return it->second;
  return glyphs.fill == GlyphFill::NUMBERED ? numbered_glyph(slot) : Glyph{};
}

}  // namespace

std::string glyph_bytes(const FontGlyphs& glyphs, int rows) {
  std::string bytes;
  for (int slot = 0; slot < glyphs.count; ++slot) {
    Glyph glyph = glyph_of(glyphs, slot);
    // Fewer than 16 rows cuts the glyph's bottom off; rows past 16 are written as zeros, so a
    // height of 18 adds four zero bytes a glyph.
    for (int r = 0; r < rows; ++r) append_word(bytes, r < 16 ? glyph[static_cast<size_t>(r)] : 0);
  }
  return bytes;
}

std::string bare_font_bytes(const FontGlyphs& glyphs) { return glyph_bytes(glyphs, 16); }

std::string fontx2_bytes(const Fontx2Font& font) {
  std::string bytes = "FONTX2";
  std::string name = font.name.substr(0, 8);
  name.resize(8, '\0');
  bytes += name;
  bytes.push_back(static_cast<char>(font.width));
  bytes.push_back(static_cast<char>(font.height));
  bytes.push_back(static_cast<char>(font.code_flag));
  bytes.push_back(
      static_cast<char>(font.block_count.value_or(static_cast<uint8_t>(font.blocks.size()))));
  for (const CodeBlock& block : font.blocks) {
    append_word(bytes, block.start);
    append_word(bytes, block.end);
  }
  return bytes + glyph_bytes(font.glyphs, font.height);
}

std::vector<CodeBlock> builtin_blocks() {
  std::vector<CodeBlock> blocks;
  for (const CodeBlock& block : builtin_code_block_table()) {
    // A block that starts at 0 ends the table, and neither it nor anything after it is copied.
    if (block.start == 0) break;
    blocks.push_back(block);
  }
  return blocks;
}

void use_font(System& system, const std::string& path) { system.settings.font_file_name = path; }

}  // namespace vokri::testing
