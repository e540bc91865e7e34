#include <algorithm>
#include <cstddef>

#include "chars/chars.h"
#include "font/font.h"

namespace vokri {

std::optional<uint16_t> find_slot(const CodeBlockTable& table, uint16_t code) {
  uint16_t sum = 0;
  for (const CodeBlock& block : table) {
    if (block.start == 0) return std::nullopt;
    if (block.start <= code && code <= block.end) {
      // With blocks 0x8140-0x817E (63 codes) and 0x8180-0x81AC, code 0x8181 gives 63 + 1 = 64.
      return static_cast<uint16_t>(sum + static_cast<uint16_t>(code - block.start));
    }
    sum = static_cast<uint16_t>(sum + static_cast<uint16_t>(block.end - block.start + 1));
  }
  // A full table without a terminator cannot come from a file (at most 255
  // blocks are read), but it must not walk off the end either.
  return std::nullopt;
}

uint16_t glyph_index(const CodeBlockTable& table, uint16_t code) {
  return find_slot(table, code).value_or(0);
}

CodeBlockIndex index_blocks(const CodeBlockTable& table) {
  CodeBlockIndex index;
  uint16_t sum = 0;
  for (const CodeBlock& block : table) {
    if (block.start == 0) break;
    index.slots_before[index.blocks++] = sum;
    sum = static_cast<uint16_t>(sum + static_cast<uint16_t>(block.end - block.start + 1));
  }
  // A high byte that no block covers keeps this value, so the lookup's loop ends before its first
  // round.
  index.first_block.fill(index.blocks);
  // Going backwards lets the lowest block number be written last, which keeps the first match
  // first where blocks share a high byte.
  for (int k = index.blocks - 1; k >= 0; --k) {
    const CodeBlock& block = table[static_cast<size_t>(k)];
    for (int high = block.start >> 8; high <= block.end >> 8; ++high)
      index.first_block[static_cast<size_t>(high)] = static_cast<uint16_t>(k);
  }
  return index;
}

uint16_t glyph_index(const FontRecords& font, uint16_t code) {
  const CodeBlockIndex& index = font.block_index;
  // Only the starting point is looked up; later blocks may hold the same high byte, so the walk
  // goes on from there.
  for (size_t k = index.first_block[code >> 8]; k < index.blocks; ++k) {
    const CodeBlock& block = font.code_block_table[k];
    if (block.start <= code && code <= block.end)
      return static_cast<uint16_t>(index.slots_before[k] +
                                   static_cast<uint16_t>(code - block.start));
  }
  return 0;
}

// A block whose end lies below its start holds no code but still takes up
// its size.
std::optional<uint16_t> slot_code(const CodeBlockTable& table, int slot) {
  uint16_t sum = 0;
  for (const CodeBlock& block : table) {
    if (block.start == 0) break;
    auto size = static_cast<uint16_t>(block.end - block.start + 1);
    // A slot below `sum` wraps to a large offset and fails the size test: slot 5 with sum 10 gives
    // 65531.
    auto offset = static_cast<uint16_t>(slot - sum);
    if (block.start <= block.end && offset < size)
      return static_cast<uint16_t>(block.start + offset);
    sum = static_cast<uint16_t>(sum + size);
  }
  return std::nullopt;
}

uint16_t slot_ks_code(const CodeBlockTable& table, int slot) {
  if (slot < 0) return 0;
  auto code = slot_code(table, slot);
  return code ? sjis_form_to_ks(*code) : 0;
}

uint16_t font_code_ks(const CodeBlockTable& table, uint16_t code) {
  auto slot = find_slot(table, code);
  return slot ? slot_ks_code(table, *slot) : 0;
}

// The first block that holds a slot keeps it, as the walk does, with the
// same 16-bit wrap of the sizes. A block's codes start above 0, so 0 is
// free to mean none. A block's offsets reach the table's slots in at most
// two runs: from its first slot on, and past the wrap.
std::vector<uint16_t> font_slot_code_table(const CodeBlockTable& table, size_t slots) {
  const auto count = static_cast<uint32_t>(std::min<size_t>(slots, 0x10000));
  std::vector<uint16_t> code_of_slot(count, 0);
  uint16_t sum = 0;
  for (const CodeBlock& block : table) {
    if (block.start == 0) break;
    const auto size = static_cast<uint16_t>(block.end - block.start + 1);
    auto keep = [&](uint32_t from, uint32_t to) {
      for (uint32_t offset = from; offset < std::min<uint32_t>(to, size); ++offset) {
        uint16_t& code = code_of_slot[static_cast<uint16_t>(sum + offset)];
        if (code == 0) code = static_cast<uint16_t>(block.start + offset);
      }
    };
    if (block.start <= block.end) {
      if (sum < count) keep(0, count - sum);
      if (sum > 0) keep(0x10000u - sum, 0x10000u - sum + count);
    }
    sum = static_cast<uint16_t>(sum + size);
  }
  return code_of_slot;
}

// The first block that holds a code keeps it, as the lookup does.
std::vector<uint16_t> font_code_ks_table(const CodeBlockTable& table) {
  const std::vector<uint16_t> code_of_slot = font_slot_code_table(table);
  std::vector<uint16_t> ks(0x10000, 0);
  std::vector<uint8_t> code_taken(0x10000, 0);
  uint16_t sum = 0;
  for (const CodeBlock& block : table) {
    if (block.start == 0) break;
    for (uint32_t code = block.start; code <= block.end; ++code) {
      if (code_taken[code]) continue;
      code_taken[code] = 1;
      ks[code] = sjis_form_to_ks(code_of_slot[static_cast<uint16_t>(sum + (code - block.start))]);
    }
    sum = static_cast<uint16_t>(sum + static_cast<uint16_t>(block.end - block.start + 1));
  }
  return ks;
}

}  // namespace vokri
