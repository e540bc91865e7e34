// GNU Unifont's .hex format, as both font generators read it: one glyph a
// line, "CODEPOINT:BITMAP", the bitmap 16 rows of 2 (8 dots) or 4 (16 dots)
// hex digits.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace vokri {

struct HexGlyph {
  int width = 0;                    // 8 or 16
  std::array<uint16_t, 16> rows{};  // most significant dot leftmost; 8 dots in the low byte
};

using HexFont = std::unordered_map<uint32_t, HexGlyph>;

// Every well-formed line of the file; nothing when it can't be opened.
std::optional<HexFont> read_unifont_hex(const std::string& path);

}  // namespace vokri
