// Builds the default Hangul font, a bare glyph file of 8224 glyphs of 16 x 16
// in KS C 5601 order, from GNU Unifont's .hex file:
//
//   mkhan16 UNIFONT_HEX OUTPUT
//
// The slot order is the built-in code block table's, each code turned back
// into its KS C 5601 (EUC-KR) pair; iconv gives the pair's code point. A
// character that iconv can't map or the .hex file lacks gets a box showing
// its KS C 5601 code, so no slot ever shows another character.
#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "chars/chars.h"
#include "font/font.h"
#include "tools/unifont_hex.h"

namespace {

using vokri::Glyph;
using vokri::HexGlyph;

// The KS C 5601 EUC pair of a code in Shift_JIS form.
std::array<uint8_t, 2> euc_pair(uint16_t code) {
  const uint16_t ks = vokri::sjis_form_to_ks(code);
  return {static_cast<uint8_t>(ks >> 8), static_cast<uint8_t>(ks & 0xFF)};
}

class EucKr {
 public:
  EucKr() : cd_(iconv_open("UCS-4BE", "EUC-KR")) {}
  ~EucKr() {
    if (ok()) iconv_close(cd_);
  }
  EucKr(const EucKr&) = delete;
  EucKr& operator=(const EucKr&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  std::optional<uint32_t> code_point(std::array<uint8_t, 2> pair) {
    char in[2] = {static_cast<char>(pair[0]), static_cast<char>(pair[1])};
    unsigned char out[8] = {};
    char* in_ptr = in;
    char* out_ptr = reinterpret_cast<char*>(out);
    size_t in_left = sizeof in;
    size_t out_left = sizeof out;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd_, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<size_t>(-1)) {
      return std::nullopt;
    }
    if (in_left != 0 || sizeof out - out_left != 4) return std::nullopt;
    return static_cast<uint32_t>(out[0] << 24 | out[1] << 16 | out[2] << 8 | out[3]);
  }

 private:
  iconv_t cd_;
};

bool stretches(uint32_t code_point) {
  // Box drawing and block elements must meet the neighbouring cells.
  return code_point >= 0x2500 && code_point <= 0x259F;
}

uint16_t doubled(uint8_t bits) {
  uint16_t wide = 0;
  for (int b = 0; b < 8; ++b) {
    if (bits & (1 << b)) wide = static_cast<uint16_t>(wide | 3u << (2 * b));
  }
  return wide;
}

// Row words keep the left half in the low byte.
uint16_t row_word(uint16_t left_to_right) {
  return static_cast<uint16_t>((left_to_right >> 8) | (left_to_right & 0xFF) << 8);
}

Glyph cell_glyph(uint32_t code_point, const HexGlyph& source) {
  Glyph glyph{};
  for (size_t r = 0; r < 16; ++r) {
    uint16_t bits = source.rows[r];
    if (source.width == 8) {
      auto narrow = static_cast<uint8_t>(bits);
      bits = stretches(code_point) ? doubled(narrow) : static_cast<uint16_t>(narrow << 4);
    }
    glyph[r] = row_word(bits);
  }
  return glyph;
}

// 3 x 5 digits, a row a nibble (bit 2 leftmost).
constexpr std::array<std::array<uint8_t, 5>, 16> kDigits = {{
    {7, 5, 5, 5, 7},
    {2, 6, 2, 2, 7},
    {7, 1, 7, 4, 7},
    {7, 1, 7, 1, 7},
    {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7},
    {7, 1, 1, 1, 1},
    {7, 5, 7, 5, 7},
    {7, 5, 7, 1, 7},
    {7, 5, 7, 5, 5},
    {6, 5, 6, 5, 6},
    {7, 4, 4, 4, 7},
    {6, 5, 5, 5, 6},
    {7, 4, 7, 4, 7},
    {7, 4, 7, 4, 4},
}};

// A frame with the two code bytes inside, one above the other.
Glyph missing_glyph(std::array<uint8_t, 2> pair) {
  std::array<uint16_t, 16> bits{};
  bits[1] = bits[14] = 0x7FFE;
  for (size_t r = 2; r < 14; ++r) bits[r] = 0x4002;
  for (size_t half = 0; half < 2; ++half) {
    for (size_t r = 0; r < 5; ++r) {
      uint16_t high = kDigits[pair[half] >> 4][r];
      uint16_t low = kDigits[pair[half] & 0xF][r];
      size_t y = 3 + 6 * half + r;
      bits[y] = static_cast<uint16_t>(bits[y] | high << 10 | low << 6);
    }
  }
  Glyph glyph{};
  for (size_t r = 0; r < 16; ++r) glyph[r] = row_word(bits[r]);
  return glyph;
}

bool write_font(const std::string& path, const std::vector<Glyph>& glyphs) {
  std::ofstream out(path, std::ios::binary);
  for (const Glyph& glyph : glyphs) {
    for (uint16_t row : glyph) {
      out.put(static_cast<char>(row & 0xFF));
      out.put(static_cast<char>(row >> 8));
    }
  }
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: mkhan16 UNIFONT_HEX OUTPUT\n";
    return 2;
  }
  auto read = vokri::read_unifont_hex(argv[1]);
  vokri::HexFont unifont = read.value_or(vokri::HexFont{});
  if (unifont.empty()) {
    std::cerr << "mkhan16: no glyphs read from " << argv[1] << "\n";
    return 1;
  }
  EucKr euc_kr;
  if (!euc_kr.ok()) {
    std::cerr << "mkhan16: iconv has no EUC-KR\n";
    return 1;
  }
  std::vector<Glyph> glyphs;
  std::vector<std::string> boxed;
  for (const vokri::CodeBlock& block : vokri::builtin_code_block_table()) {
    if (block.start == 0) break;
    for (uint32_t code = block.start; code <= block.end; ++code) {
      auto pair = euc_pair(static_cast<uint16_t>(code));
      auto code_point = euc_kr.code_point(pair);
      auto found = code_point ? unifont.find(*code_point) : unifont.end();
      if (found != unifont.end()) {
        glyphs.push_back(cell_glyph(*code_point, found->second));
      } else {
        glyphs.push_back(missing_glyph(pair));
        char name[8];
        std::snprintf(name, sizeof name, "%02X%02X", pair[0], pair[1]);
        boxed.emplace_back(name);
      }
    }
  }
  if (glyphs.size() != static_cast<size_t>(vokri::kGlyphSlots)) {
    std::cerr << "mkhan16: the block table gives " << glyphs.size() << " glyphs\n";
    return 1;
  }
  if (!write_font(argv[2], glyphs)) {
    std::cerr << "mkhan16: cannot write " << argv[2] << "\n";
    return 1;
  }
  std::cout << "mkhan16: " << glyphs.size() << " glyphs, " << boxed.size() << " boxed";
  for (const std::string& code : boxed) std::cout << ' ' << code;
  std::cout << "\n";
  return 0;
}
