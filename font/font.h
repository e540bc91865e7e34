// Hangul font: the loader, the glyph store and the glyph lookup.
#pragma once

#include <array>
#include <cstdint>

#include "text/reading.h"

namespace vokri {

struct System;

constexpr int kGlyphSlots = 8224;

// Each row word: low byte the left eight dots, high byte the right eight,
// most significant bit leftmost.
using Glyph = std::array<uint16_t, 16>;
using GlyphStore = std::array<Glyph, kGlyphSlots>;

struct FontRecords {
  GlyphStore glyph_store{};
  int16_t glyph_rows = 16;
  CodeBlockTable code_block_table = builtin_code_block_table();
  bool loaded = false;  // load_font has filled the store
};

void load_font(System& system);
// The glyph of a slot; a slot outside the store (a FONTX2 table can map past
// it) shows the glyph of slot 0, like a code that is in no block.
const Glyph& glyph_at(const FontRecords& font, int slot);

}  // namespace vokri
