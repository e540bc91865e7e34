#include <cstdint>

#include "font/font_file.h"

namespace vokri {

namespace {

constexpr char kSignature[] = "FONTX2";
constexpr int kNameBytes = 8;
constexpr size_t kBlockBytes = 16384;

// The file a byte at a time, as the format is read, from blocks read whole:
// a getc a byte costs more than all the rest of the loading.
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

void read_glyphs(ByteReader& file, FontRecords& font) {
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
