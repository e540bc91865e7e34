// Hangul font: the loader, the glyph store and the glyph lookup.
#pragma once

#include <array>
#include <cstdint>

namespace vokri {

struct System;

constexpr int kGlyphSlots = 8224;

struct CodeBlock {
  uint16_t start = 0;
  uint16_t end = 0;
  bool operator==(const CodeBlock&) const = default;
};

using CodeBlockTable = std::array<CodeBlock, 256>;
// Each row word: low byte the left eight dots, high byte the right eight,
// most significant bit leftmost.
using Glyph = std::array<uint16_t, 16>;
using GlyphStore = std::array<Glyph, kGlyphSlots>;

const CodeBlockTable& builtin_code_block_table();

struct FontRecords {
  GlyphStore glyph_store{};
  int16_t glyph_rows = 16;
  CodeBlockTable code_block_table = builtin_code_block_table();
  bool loaded = false;  // load_font has filled the store
};

void load_font(System& system);
// 16-bit walk of the table; a code in no block gives 0.
uint16_t glyph_index(const CodeBlockTable& table, uint16_t code);
// The glyph of a slot; a slot outside the store (a FONTX2 table can map past
// it) shows the glyph of slot 0, like a code that is in no block.
const Glyph& glyph_at(const FontRecords& font, int slot);

}  // namespace vokri
