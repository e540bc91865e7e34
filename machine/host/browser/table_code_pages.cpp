/*
 * Finds a character's code by turning the decoding tables round: the first question about a code
 * page walks its table into a map, and later ones are a single lookup. The order in which ranges
 * are added matters, since the first code entered for a character stays.
 */
#include "machine/host/browser/table_code_pages.h"

#include <array>

#include "machine/host/common/code_tables.h"

namespace vokri {

namespace {

void add_pairs(const PairTable& table, int first_lead, int last_lead,
               std::unordered_map<char32_t, uint16_t>& codes) {
  for (int lead = first_lead; lead <= last_lead; ++lead)
    for (int trail = table.first_trail; trail < table.first_trail + table.trails; ++trail) {
      auto c = table.character(static_cast<uint8_t>(lead), static_cast<uint8_t>(trail));
      // emplace leaves an existing entry alone. Lead 88h with trail 9Fh is stored as 889Fh.
      if (c) codes.emplace(*c, static_cast<uint16_t>(lead << 8 | trail));
    }
}

// The NEC-selected IBM rows (EDh, EEh) repeat the IBM rows (FAh-FCh), which
// Windows writes; everything else is written where it first appears.
void make_shift_jis(std::unordered_map<char32_t, uint16_t>& codes) {
  for (int byte = 0x01; byte < 0x100; ++byte)
    if (kCp932Singles[byte] != kNoCodePoint)
      codes.emplace(kCp932Singles[byte], static_cast<uint16_t>(byte));
  add_pairs(kCp932Pairs, 0x81, 0xEC, codes);
  add_pairs(kCp932Pairs, 0xFA, 0xFC, codes);
  add_pairs(kCp932Pairs, 0xED, 0xF9, codes);
}

void make_ks(std::unordered_map<char32_t, uint16_t>& codes) {
  for (char32_t c = 1; c < 0x80; ++c) codes.emplace(c, static_cast<uint16_t>(c));
  add_pairs(kEucKrPairs, 0xA1, 0xFE, codes);
}

}  // namespace

uint16_t TableCodePages::code(char32_t character, CodePage page) {
  if (character == 0) return 0;
  const bool shift_jis = page == CodePage::SHIFT_JIS;
  auto& codes = shift_jis ? shift_jis_ : ks_;
  // An empty map means not built yet; each map is filled once and kept for the object's life.
  if (codes.empty()) shift_jis ? make_shift_jis(codes) : make_ks(codes);
  auto it = codes.find(character);
  return it == codes.end() ? 0 : it->second;
}

}  // namespace vokri
