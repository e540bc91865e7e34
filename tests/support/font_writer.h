// Font files for tests, stated in a few lines:
//
//   FontGlyphs glyphs{.fill = GlyphFill::NUMBERED};
//   glyphs.slots[986] = uniform_glyph(0x00FF);
//   TempFile font(bare_font_bytes(glyphs));
//   use_font(system, font);             // settings.font_file_name = its path
//
// A file's bytes are a std::string, so a short file is .substr(0, n) and a
// long one has bytes appended.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "font/font.h"
#include "tests/support/temp_dir.h"

namespace vokri {
struct System;
}

namespace vokri::testing {

// Every row the same word (low byte the left half).
Glyph uniform_glyph(uint16_t row_word);
// A bitmap that tells its slot: never blank, different for every slot, and
// different from an all-0xFEFF glyph read past a file's end. Row 1 holds the
// slot number, row 2 its complement, so rows 0-2 suffice to tell slots apart
// even in short fonts.
Glyph numbered_glyph(int slot);

enum class GlyphFill { BLANK, NUMBERED };

struct FontGlyphs {
  std::map<int, Glyph> slots{};       // the glyphs a test cares about
  GlyphFill fill = GlyphFill::BLANK;  // every other slot
  int count = kGlyphSlots;            // glyphs written
};

// The glyph file holds `count` glyphs of its first `rows` rows each.
std::string glyph_bytes(const FontGlyphs& glyphs, int rows = 16);
// A bare glyph file: no header, 16 rows a glyph.
std::string bare_font_bytes(const FontGlyphs& glyphs);

struct Fontx2Font {
  std::string name = "TESTFONT";  // first 8 bytes used, zero-padded
  uint8_t width = 16;
  uint8_t height = 16;
  uint8_t code_flag = 1;
  std::vector<CodeBlock> blocks{};  // written as the block table
  // The count byte; when unset, blocks.size(). May disagree with blocks.
  std::optional<uint8_t> block_count{};
  FontGlyphs glyphs{};  // `height` rows a glyph
};

std::string fontx2_bytes(const Fontx2Font& font);

// The built-in table's 99 blocks, for a FONTX2 file in the default order.
std::vector<CodeBlock> builtin_blocks();

// Points settings.font_file_name at `path`.
void use_font(System& system, const std::string& path);
inline void use_font(System& system, const TempFile& font) { use_font(system, font.path()); }

}  // namespace vokri::testing
