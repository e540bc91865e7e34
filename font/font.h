// Hangul font: the glyph store, the code block table and the glyph lookup.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vokri {

class Services;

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

// The 99 ranges of KS C 5601 in Shift_JIS form, in glyph order.
const CodeBlockTable& builtin_code_block_table();

// A short cut for the table's walk: a code can match no block before the
// first that holds codes of its high byte, and the slots before each block
// are summed beforehand. Made from a table; the table's walk stays the rule.
struct CodeBlockIndex {
  std::array<uint16_t, 256> first_block{};  // by high byte; `blocks` when none
  std::array<uint16_t, 256> slots_before{};
  uint16_t blocks = 0;  // those before the terminator
};
CodeBlockIndex index_blocks(const CodeBlockTable& table);

struct FontRecords {
  GlyphStore glyph_store{};
  int16_t glyph_rows = 16;
  CodeBlockTable code_block_table = builtin_code_block_table();
  CodeBlockIndex block_index = index_blocks(code_block_table);  // kept with the table
  bool loaded = false;                                          // load_font has filled the store
};

// What the loader works on: the records it fills and the file it reads.
struct Font {
  Services& services;
  FontRecords& records;
  std::string_view font_file_name;
};

// Finds and reads the font file into the records; a font it can't use ends
// the program with exit code 1.
void load_font(const Font& font);
// The slot of a code: a 16-bit walk of the table; a code in no block gives 0.
uint16_t glyph_index(const CodeBlockTable& table, uint16_t code);
// The same through the font's block index.
uint16_t glyph_index(const FontRecords& font, uint16_t code);
// The same walk, telling a code in no block apart from slot 0.
std::optional<uint16_t> find_slot(const CodeBlockTable& table, uint16_t code);
// The code whose glyph lies in `slot`, walking the blocks as the lookup does.
std::optional<uint16_t> slot_code(const CodeBlockTable& table, int slot);
// The KS C 5601 character (EUC form) a slot's glyph is drawn for: the
// slot's code by the block table, read as a row and cell of the standard;
// 0 for none. What the search, the converter and the monitor all read a
// Hangul font code as.
uint16_t slot_ks_code(const CodeBlockTable& table, int slot);
// The same for the slot that a font code finds.
uint16_t font_code_ks(const CodeBlockTable& table, uint16_t code);
// slot_code of every slot 0..FFFFh (or of the first `slots`), 0 for none,
// found in one pass over the blocks.
std::vector<uint16_t> font_slot_code_table(const CodeBlockTable& table, size_t slots = 0x10000);
// font_code_ks of every code 0..FFFFh, found in two passes over the blocks
// instead of two walks a code.
std::vector<uint16_t> font_code_ks_table(const CodeBlockTable& table);
// The glyph of a slot; a slot outside the store (a FONTX2 table can map past
// it) shows the glyph of slot 0, like a code that is in no block.
inline const Glyph& glyph_at(const FontRecords& font, int slot) {
  if (slot < 0 || slot >= kGlyphSlots) slot = 0;
  return font.glyph_store[static_cast<size_t>(slot)];
}

}  // namespace vokri
