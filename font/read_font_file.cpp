#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "font/font_file.h"

namespace vokri {

namespace {

constexpr char kSignature[] = "FONTX2";
constexpr int kNameBytes = 8;
constexpr size_t kBlockBytes = 4096;

// The file a byte at a time, as the format is read, from blocks read whole:
// a getc a byte costs more than all the rest of the loading. Bulk bytes go
// straight where they are wanted.
class ByteReader {
 public:
  explicit ByteReader(std::FILE* file) : file_(file) {}
  void restart() {
    std::rewind(file_);
    size_ = next_ = 0;
  }
  int next_byte() {  // EOF is -1
    if (next_ == size_ && !refill()) return -1;
    return block_[next_++];
  }
  // The next `count` bytes when the block holds them all, else nullptr (and
  // nothing taken).
  const unsigned char* take(size_t count) {
    if (size_ - next_ < count) return nullptr;
    next_ += count;
    return block_ + next_ - count;
  }
  // Up to `count` bytes into `to`; returns how many the file still had.
  size_t read(unsigned char* to, size_t count) {
    const size_t buffered = std::min(count, size_ - next_);
    std::memcpy(to, block_ + next_, buffered);
    next_ += buffered;
    if (buffered == count) return count;
    return buffered + std::fread(to + buffered, 1, count - buffered, file_);
  }

 private:
  bool refill() {
    size_ = std::fread(block_, 1, kBlockBytes, file_);
    next_ = 0;
    return size_ > 0;
  }
  std::FILE* file_;
  unsigned char block_[kBlockBytes];
  size_t size_ = 0;
  size_t next_ = 0;
};

uint16_t next_word(ByteReader& file) {
  int low = file.next_byte();
  int high = file.next_byte();
  return static_cast<uint16_t>(low + 256 * high);
}

bool read_signature(ByteReader& file) {
  bool same = true;
  for (int i = 0; i < 6; ++i) {
    if (file.next_byte() != static_cast<unsigned char>(kSignature[i])) same = false;
  }
  return same;
}

void read_block_table(ByteReader& file, CodeBlockTable& table) {
  int count = file.next_byte();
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
bool read_whole_glyphs(ByteReader& file, FontRecords& font) {
  static_assert(sizeof(GlyphStore) == kGlyphSlots * 16 * sizeof(uint16_t));
  if (std::endian::native != std::endian::little || font.glyph_rows != 16) return false;
  auto* bytes = reinterpret_cast<unsigned char*>(font.glyph_store.data());
  const size_t size = sizeof(GlyphStore);
  size_t got = file.read(bytes, size);
  if (got % 2 == 1) bytes[got++] = 0xFF;  // a low byte alone: high -1
  for (; got < size; got += 2) {          // -1 + 256 * -1
    bytes[got] = 0xFF;
    bytes[got + 1] = 0xFE;
  }
  return true;
}

void read_glyphs(ByteReader& file, FontRecords& font) {
  if (read_whole_glyphs(file, font)) return;
  // A header cut before its height leaves -1: no rows.
  const size_t rows = font.glyph_rows > 0 ? static_cast<size_t>(font.glyph_rows) : 0;
  for (Glyph& glyph : font.glyph_store) {
    glyph.fill(0);
    if (const unsigned char* bytes = file.take(2 * rows)) {
      for (size_t r = 0; r < rows; ++r) {
        glyph[r] = static_cast<uint16_t>(bytes[2 * r] | bytes[2 * r + 1] << 8);
      }
    } else {
      for (size_t r = 0; r < rows; ++r) glyph[r] = next_word(file);
    }
  }
}

}  // namespace

FontFileResult read_font_file(std::FILE* file, FontRecords& font) {
  ByteReader reader(file);
  reader.restart();
  if (!read_signature(reader)) {
    reader.restart();
    read_glyphs(reader, font);
    return FontFileResult::BARE;
  }
  for (int i = 0; i < kNameBytes; ++i) reader.next_byte();
  if (reader.next_byte() != 16) return FontFileResult::BAD_WIDTH;
  font.glyph_rows = static_cast<int16_t>(reader.next_byte());
  if (font.glyph_rows > 16) return FontFileResult::BAD_HEIGHT;
  reader.next_byte();  // code flag: the block table is read whatever it says
  read_block_table(reader, font.code_block_table);
  read_glyphs(reader, font);
  return FontFileResult::FONTX2;
}

}  // namespace vokri
