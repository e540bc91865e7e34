#include "machine/shift_jis.h"
#include "text/text.h"

namespace vokri {

namespace {

constexpr int kMostCountedBytes = 1000;
// Detection looks at the text as pieces of a line buffer of 255 bytes, and
// at no more than 1000 of them.
constexpr int kMostPieces = 1000;
constexpr int kLongestPiece = 255;

bool in_range(uint8_t byte, uint8_t low, uint8_t high) { return byte >= low && byte <= high; }

// A character of the hiragana row, in Shift_JIS.
bool is_hiragana(uint8_t c, uint8_t d) { return c == 0x82 && in_range(d, 0x9F, 0xFC); }

// A KS C 5601 pair from the rows of precomposed Hangul syllables, in EUC form.
bool is_ks_hangul(uint8_t c, uint8_t d) { return in_range(c, 0xB0, 0xC8) && sjis::is_euc_byte(d); }

int piece_size(int16_t columns) {
  if (columns > kLongestPiece) return kLongestPiece;
  return columns < 1 ? 1 : columns;
}

// Bytes up to and including the next line feed, at most `size`.
const uint8_t* piece_end(const uint8_t* p, const uint8_t* end, int size) {
  const uint8_t* last = end - p > size ? p + size : end;
  for (; p < last; ++p) {
    if (*p == 0x0A) return p + 1;
  }
  return last;
}

}  // namespace

// Every byte is tried as the start of a pattern, not only lead bytes; a
// pattern never spans two pieces, and a zero ends what is seen of a piece.
int16_t detect_text_mode(std::string_view text, int16_t columns) {
  const auto* p = reinterpret_cast<const uint8_t*>(text.data());
  const uint8_t* end = p + text.size();
  int size = piece_size(columns);
  int n = 0;
  for (int piece = 0; piece < kMostPieces && p < end; ++piece) {
    const uint8_t* next = piece_end(p, end, size);
    for (; p < next && *p != 0x0A && *p != 0x00; ++p) {
      if (n > kMostCountedBytes) return MODE_KW;
      uint8_t d = p + 1 < next ? p[1] : 0;
      if (is_hiragana(*p, d)) return MODE_AN;
      if (is_ks_hangul(*p, d)) return MODE_KS;
      ++n;
    }
    p = next;
  }
  return MODE_KW;
}

}  // namespace vokri
