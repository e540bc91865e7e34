/*
 * Checks how a 16-bit character code becomes a slot in the glyph store. The table is a list of
 * code blocks walked in order: a code's slot is the length of all blocks before its own plus its
 * place inside that block, and 0 when no block holds it. The faster forms, the font's block index
 * and the two full tables, are then compared with that walk for every 16-bit value on a set of
 * awkward tables. A last test covers slots that lie outside the store.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <random>
#include <vector>

#include "font/font.h"

namespace vokri {
namespace {

struct CodeSlot {
  uint16_t code;
  uint16_t slot;
};

// Slots run on across the gaps between blocks: 0x817E is 62, 0x817F is in no block, and 0x8180
// goes on with 63. A result of 0 stands both for the first code, 0x8140, and for a code that isn't
// in the table.
TEST(GlyphIndex, BuiltinTable) {
  const CodeSlot cases[] = {
      {0x8140, 0},   {0x817E, 62},  {0x817F, 0},    {0x8180, 63},   {0x84A4, 570},  {0x84A5, 0},
      {0x889F, 986}, {0x88A0, 987}, {0x959F, 3336}, {0xE040, 5310}, {0xEF80, 8193}, {0xEF9E, 8223},
      {0xEF9F, 0},   {0xB0A1, 0},   {0x0041, 0},    {0x0000, 0},    {0xFFFF, 0},
  };
  for (const CodeSlot& c : cases) {
    EXPECT_EQ(glyph_index(builtin_code_block_table(), c.code), c.slot) << std::hex << c.code;
  }
}

TEST(GlyphIndex, BuiltinTableHoldsTheWholeStoreAndEndsAt99) {
  const CodeBlockTable& table = builtin_code_block_table();
  int codes = 0;
  for (int k = 0; k < 99; ++k) {
    ASSERT_NE(table[k].start, 0) << k;
    // `end` is the block's last code, not one past it, hence the + 1.
    codes += table[k].end - table[k].start + 1;
  }
  EXPECT_EQ(codes, kGlyphSlots);
  for (size_t k = 99; k < table.size(); ++k) {
    EXPECT_EQ(table[k].start, 0) << k;
    EXPECT_EQ(table[k].end, 0) << k;
  }
}

// The entries not given stay zero, and a start of 0 is what ends the table, so the list has to be
// shorter than the table for an end mark to remain.
CodeBlockTable table_of(std::initializer_list<CodeBlock> blocks) {
  CodeBlockTable table{};
  size_t k = 0;
  for (const CodeBlock& block : blocks) table[k++] = block;
  return table;
}

// Slots are summed in 16 bits. In the wrapping case two blocks of 0x8000 codes add up to 0x10000,
// which is 0 again, so 0x0015 gets just its place in the third block, 5. A slot past the store is
// returned as it is; glyph_at deals with it.
TEST(GlyphIndex, FileTables) {
  struct Case {
    const char* what;
    CodeBlockTable table;
    uint16_t code;
    uint16_t slot;
  };
  const Case cases[] = {
      {"empty table", table_of({}), 0x8140, 0},
      {"overlap: first block wins", table_of({{0x8140, 0x8150}, {0x8145, 0x8160}}), 0x8146, 6},
      {"overlap: earlier block counted in full", table_of({{0x8140, 0x8150}, {0x8145, 0x8160}}),
       0x8155, 17 + 0x10},
      // 0x8100 - 0x8140 + 1 = -63, modulo 65536.
      {"end below start never matches", table_of({{0x8140, 0x8100}, {0x8200, 0x8210}}), 0x8120, 0},
      {"end below start shifts later slots", table_of({{0x8140, 0x8100}, {0x8200, 0x8210}}), 0x8205,
       static_cast<uint16_t>(5 - 63)},
      {"start 0 ends the table", table_of({{0x8140, 0x8141}, {0, 0x9000}, {0x8200, 0x8210}}),
       0x8200, 0},
      {"sum wraps at 16 bits", table_of({{0x8000, 0xFFFF}, {0x0100, 0x80FF}, {0x0010, 0x0020}}),
       0x0015, 5},
      {"a slot beyond the store", table_of({{0x0100, 0x3000}}), 0x3000, 0x2F00},
  };
  for (const Case& c : cases) EXPECT_EQ(glyph_index(c.table, c.code), c.slot) << c.what;
}

TEST(GlyphIndex, TableWithoutTerminatorStaysInside) {
  CodeBlockTable table;
  // No entry has a start of 0 and none holds 0x9000, so only the table's size can stop the walk.
  table.fill(CodeBlock{0x8140, 0x8140});
  EXPECT_EQ(glyph_index(table, 0x9000), 0);
}

// Overlaps, inverted blocks, wrapping sums, a missing terminator, and
// random tables of them all.
std::vector<CodeBlockTable> awkward_tables() {
  std::vector<CodeBlockTable> tables = {
      builtin_code_block_table(),
      table_of({}),
      table_of({{0x8140, 0x8150}, {0x8145, 0x8160}, {0x8000, 0x82FF}}),
      table_of({{0x8140, 0x8100}, {0x8200, 0x8210}, {0x81F0, 0x8205}}),
      table_of({{0x8140, 0x8141}, {0, 0x9000}, {0x8200, 0x8210}}),
      table_of({{0x8000, 0xFFFF}, {0x0100, 0x80FF}, {0x0010, 0x0020}}),
  };
  CodeBlockTable full;
  full.fill(CodeBlock{0x8140, 0x8141});
  // The very last entry, reached after 255 blocks of two codes, so 0x9000 gets slot 510. An index
  // that left out the last entry would differ here.
  full[255] = CodeBlock{0x9000, 0x9010};
  tables.push_back(full);
  // The fixed seed gives the same tables in every run, so a failure's table number can be looked
  // up again.
  std::mt19937 random(7);
  for (int t = 0; t < 20; ++t) {
    CodeBlockTable table{};
    const size_t blocks = 1 + random() % 60;
    for (size_t k = 0; k < blocks; ++k) {
      // From 1 to 0xFFFF and never 0, which would end the table early.
      const auto start = static_cast<uint16_t>(1 + random() % 0xFFFF);
      // The end lies from 100 below the start to 499 above it, cut to 16 bits, so some blocks are
      // inverted and some wrap: 0xFFF0 plus 100 becomes 0x0054.
      table[k] = {start, static_cast<uint16_t>(start + random() % 600 - 100)};
    }
    tables.push_back(table);
  }
  return tables;
}

// The font's index must give what the walk gives, code for code, whatever
// the table.
TEST(GlyphIndex, FontIndexAgreesWithTheWalk) {
  const std::vector<CodeBlockTable> tables = awkward_tables();
  auto font = std::make_unique<FontRecords>();
  for (size_t t = 0; t < tables.size(); ++t) {
    font->code_block_table = tables[t];
    // The index is built from the table and has to be renewed whenever the table changes, or
    // lookups would follow the earlier one.
    font->block_index = index_blocks(tables[t]);
    // The counter is wider than 16 bits because a uint16_t could never pass 0xFFFF and the loop
    // would not end.
    for (uint32_t code = 0; code <= 0xFFFF; ++code) {
      const auto c = static_cast<uint16_t>(code);
      ASSERT_EQ(glyph_index(*font, c), glyph_index(tables[t], c)) << t << " " << std::hex << code;
    }
  }
}

TEST(FontCodeKsTable, AgreesWithTheWalks) {
  const std::vector<CodeBlockTable> tables = awkward_tables();
  for (size_t t = 0; t < tables.size(); ++t) {
    const std::vector<uint16_t> ks = font_code_ks_table(tables[t]);
    ASSERT_EQ(ks.size(), 0x10000u);
    for (uint32_t code = 0; code <= 0xFFFF; ++code) {
      const auto c = static_cast<uint16_t>(code);
      ASSERT_EQ(ks[code], font_code_ks(tables[t], c)) << t << " " << std::hex << code;
    }
  }
}

TEST(FontSlotCodeTable, AgreesWithTheWalk) {
  const std::vector<CodeBlockTable> tables = awkward_tables();
  for (size_t t = 0; t < tables.size(); ++t) {
    const std::vector<uint16_t> code = font_slot_code_table(tables[t]);
    ASSERT_EQ(code.size(), 0x10000u);
    // A slot that no code leads to has an empty slot_code, and the table holds 0 for it.
    for (int slot = 0; slot <= 0xFFFF; ++slot)
      ASSERT_EQ(code[static_cast<size_t>(slot)], slot_code(tables[t], slot).value_or(0))
          << t << " " << slot;
    // A smaller count must give the start of the full table unchanged. Zero gives an empty one,
    // and 0x10001 is held to 0x10000 entries.
    for (size_t slots : {size_t{0}, size_t{1}, size_t{kGlyphSlots}, size_t{0x10001}}) {
      const std::vector<uint16_t> first = font_slot_code_table(tables[t], slots);
      ASSERT_EQ(first.size(), std::min<size_t>(slots, 0x10000)) << t;
      ASSERT_TRUE(std::equal(first.begin(), first.end(), code.begin())) << t << " " << slots;
    }
  }
}

TEST(GlyphAt, SlotOutsideTheStoreShowsSlotZero) {
  auto font = std::make_unique<FontRecords>();
  font->glyph_store[0].fill(0x1111);
  font->glyph_store[kGlyphSlots - 1].fill(0x2222);
  // Addresses are compared, not contents, so the result must be the store's own glyph and not a
  // copy. The slots tried below are the first one past the end, the largest 16-bit one and a
  // negative one.
  EXPECT_EQ(&glyph_at(*font, kGlyphSlots - 1), &font->glyph_store[kGlyphSlots - 1]);
  for (int slot : {kGlyphSlots, 0xFFFF, -1}) {
    EXPECT_EQ(&glyph_at(*font, slot), &font->glyph_store[0]) << slot;
  }
}

}  // namespace
}  // namespace vokri
