#include <cstdint>

#include "font/font_file.h"

namespace vokri {

namespace {

constexpr char kSignature[] = "FONTX2";
constexpr int kNameBytes = 8;

int next_byte(std::FILE* file) { return std::getc(file); }  // EOF is -1

uint16_t next_word(std::FILE* file) {
  int low = next_byte(file);
  int high = next_byte(file);
  return static_cast<uint16_t>(low + 256 * high);
}

bool read_signature(std::FILE* file) {
  bool same = true;
  for (int i = 0; i < 6; ++i) {
    if (next_byte(file) != static_cast<unsigned char>(kSignature[i])) same = false;
  }
  return same;
}

void read_block_table(std::FILE* file, CodeBlockTable& table) {
  int count = next_byte(file);
  int k = 0;
  for (; k < count; ++k) {
    table[static_cast<size_t>(k)].start = next_word(file);
    table[static_cast<size_t>(k)].end = next_word(file);
  }
  table[static_cast<size_t>(k)] = CodeBlock{0, 0};
}

void read_glyphs(std::FILE* file, FontRecords& font) {
  for (Glyph& glyph : font.glyph_store) {
    int r = 0;
    for (; r < font.glyph_rows; ++r) glyph[static_cast<size_t>(r)] = next_word(file);
    for (; r < 16; ++r) glyph[static_cast<size_t>(r)] = 0;
  }
}

}  // namespace

FontFileResult read_font_file(std::FILE* file, FontRecords& font) {
  std::rewind(file);
  if (!read_signature(file)) {
    std::rewind(file);
    read_glyphs(file, font);
    return FontFileResult::BARE;
  }
  for (int i = 0; i < kNameBytes; ++i) next_byte(file);
  if (next_byte(file) != 16) return FontFileResult::BAD_WIDTH;
  font.glyph_rows = static_cast<int16_t>(next_byte(file));
  if (font.glyph_rows > 16) return FontFileResult::BAD_HEIGHT;
  next_byte(file);  // code flag: the block table is read whatever it says
  read_block_table(file, font.code_block_table);
  read_glyphs(file, font);
  return FontFileResult::FONTX2;
}

}  // namespace vokri
