/*
 * Turns a .hex font into a map from code point to glyph, one line at a time; both sides of a
 * line's colon go through the same hex parser, and a line that fails any check is skipped without
 * ending the read.
 */
#include "tools/unifont_hex.h"

#include <fstream>
#include <utility>

namespace vokri {

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// At most 8 digits, so the value can't overflow 32 bits.
std::optional<uint32_t> parse_hex(const std::string& text) {
  if (text.empty() || text.size() > 8) return std::nullopt;
  uint32_t value = 0;
  for (char c : text) {
    int d = hex_digit(c);
    if (d < 0) return std::nullopt;
    value = value * 16 + static_cast<uint32_t>(d);
  }
  return value;
}

std::optional<std::pair<uint32_t, HexGlyph>> parse_hex_line(const std::string& line) {
  size_t colon = line.find(':');
  if (colon == std::string::npos) return std::nullopt;
  auto code_point = parse_hex(line.substr(0, colon));
  std::string bitmap = line.substr(colon + 1);
  while (!bitmap.empty() && (bitmap.back() == '\r' || bitmap.back() == ' ')) bitmap.pop_back();
  if (!code_point || (bitmap.size() != 32 && bitmap.size() != 64)) return std::nullopt;
  HexGlyph glyph;
  glyph.width = bitmap.size() == 32 ? 8 : 16;
  // 2 digits a row for 32, 4 for 64, so a row always fits 16 bits; row 3 of a 64-digit bitmap is
  // digits 12 to 15.
  size_t digits = bitmap.size() / 16;
  for (size_t r = 0; r < 16; ++r) {
    auto row = parse_hex(bitmap.substr(r * digits, digits));
    if (!row) return std::nullopt;
    glyph.rows[r] = static_cast<uint16_t>(*row);
  }
  return std::make_pair(*code_point, glyph);
}

}  // namespace

std::optional<HexFont> read_unifont_hex(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  HexFont glyphs;
  std::string line;
  while (std::getline(in, line)) {
    // A code point given twice keeps its last glyph.
    if (auto entry = parse_hex_line(line)) glyphs[entry->first] = entry->second;
  }
  return glyphs;
}

}  // namespace vokri
