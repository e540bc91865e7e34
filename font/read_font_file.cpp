#include <bit>
#include <cstdint>
#include <cstdio>

#include "font/font_file.h"

namespace vokri {

namespace {

constexpr char kSignature[] = "FONTX2";
constexpr int kNameBytes = 8;
// Unlocked: the file is this thread's alone, and a locked getc a byte cost
// more than all the rest of the loading.
int next_byte(std::FILE* file) { return getc_unlocked(file); }  // EOF is -1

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

// Glyphs of 16 rows are the store's own layout on a little-endian machine:
// they are read straight into it, and what lies past the end of the file
// reads as it would a byte at a time (each missing byte -1).
bool read_whole_glyphs(std::FILE* file, FontRecords& font) {
  static_assert(sizeof(GlyphStore) == kGlyphSlots * 16 * sizeof(uint16_t));
  if (std::endian::native != std::endian::little || font.glyph_rows != 16) return false;
  auto* bytes = reinterpret_cast<unsigned char*>(font.glyph_store.data());
  const size_t size = sizeof(GlyphStore);
  size_t got = std::fread(bytes, 1, size, file);
  if (got % 2 == 1) bytes[got++] = 0xFF;  // a low byte alone: high -1
  for (; got < size; got += 2) {          // -1 + 256 * -1
    bytes[got] = 0xFF;
    bytes[got + 1] = 0xFE;
  }
  return true;
}

void read_glyphs(std::FILE* file, FontRecords& font) {
  if (read_whole_glyphs(file, font)) return;
  // A header cut before its height leaves -1: no rows.
  const size_t rows = font.glyph_rows > 0 ? static_cast<size_t>(font.glyph_rows) : 0;
  for (Glyph& glyph : font.glyph_store) {
    glyph.fill(0);
    for (size_t r = 0; r < rows; ++r) glyph[r] = next_word(file);
  }
}

FontFileResult read_fields(std::FILE* file, FontRecords& font) {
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

}  // namespace

// A failed read gives EOF as the end of the file does; only the stream's
// error flag tells them apart.
FontFileResult read_font_file(std::FILE* file, FontRecords& font) {
  FontFileResult result = read_fields(file, font);
  return std::ferror(file) ? FontFileResult::UNREADABLE : result;
}

}  // namespace vokri
