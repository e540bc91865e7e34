/*
 * Works out what a double-byte code costs when read as Japanese, Korean, extended Wansung or Johab
 * text, in sixteenths of a bit, so that likelier characters cost less. cost_by_rules() hands a
 * code to cost_of(), which picks the reading's rules; CP949_PAIRS falls back on KS_PAIRS and that
 * on FONT_CODES, so these three share korean_cost(). No state is kept between calls. kPairCosts
 * holds the same results from build time, so a changed rule reaches pair_cost() only once that
 * table is made again.
 */
#include "text/opinion/costs.h"

#include <algorithm>

#include "font/font.h"
#include "text/opinion/syllables.h"
#include "text/reading.h"

namespace vokri::opinion {

namespace {

// Shares of the double-byte characters of Korean prose, and of Japanese,
// by the rows of the two standards; the costs are -log2 of a share spread
// evenly over its row's characters.
constexpr uint16_t kSyllableClass = bits(0.1);  // -log2 0.93
constexpr uint16_t kKoreanPunctuation = bits(11.2);
constexpr uint16_t kKoreanSymbol = bits(14.2);
constexpr uint16_t kJamo = bits(14.2);
constexpr uint16_t kKoreanOther = bits(18.5);
constexpr uint16_t kHanja = bits(18.9);
// A syllable of today's 11,172 that KS C 5601 left out: rare by that choice.
constexpr uint16_t kRareSyllable = bits(22);

constexpr uint16_t kJapanesePunctuation = bits(10.2);
constexpr uint16_t kJapaneseSymbol = bits(14.3);
constexpr uint16_t kHiragana = bits(7.5);
constexpr uint16_t kKatakana = bits(9.5);
constexpr uint16_t kKanji1 = bits(13.2);
constexpr uint16_t kKanji2 = bits(18.4);
constexpr uint16_t kVendorKanji = bits(20);
constexpr uint16_t kUserDefined = bits(22);

struct RowCell {
  int row = 0;  // 1-94; 0 for none
  int cell = 0;
};

RowCell row_cell(uint16_t sjis_code) {
  uint16_t ks = sjis_form_to_ks(sjis_code);
  if (ks == 0) return {};
  // Row and cell are stored with 0xA0 added: 0xB0A1 is row 16, cell 1.
  return {(ks >> 8) - 0xA0, (ks & 0xFF) - 0xA0};
}

// The row in the 94-row grid decides the class, and cells past a row's last character are bad.
// 0x82A0 is row 4, cell 2: hiragana, 7.5 bits or 120 units.
uint16_t japanese_cost(uint8_t lead, uint8_t trail) {
  if (!sjis::is_trail(trail)) return kBad;
  // Leads from 0xF0 lie beyond row 94, so they are settled before row_cell() is asked.
  if (lead >= 0xF0 && lead <= 0xF9) return kUserDefined;
  if (lead >= 0xFA && lead <= 0xFC) return kVendorKanji;
  RowCell at = row_cell(static_cast<uint16_t>(lead << 8 | trail));
  int r = at.row, c = at.cell;
  if (r == 1) return kJapanesePunctuation;
  if (r == 2 || r == 3 || (r >= 6 && r <= 8)) return kJapaneseSymbol;
  if (r == 4) return c <= 83 ? kHiragana : kBad;
  if (r == 5) return c <= 86 ? kKatakana : kBad;
  if (r == 13) return kVendorKanji;
  if ((r >= 16 && r <= 46) || (r == 47 && c <= 51)) return kKanji1;
  if ((r >= 48 && r <= 83) || (r == 84 && c <= 6)) return kKanji2;
  if (r >= 89 && r <= 92) return kVendorKanji;
  return kBad;
}

// KS C 5601 row and cell as Korean prose.
uint16_t korean_cost(RowCell at) {
  int r = at.row;
  // The cost table follows the standard's order, 94 syllables to a row: row 16, cell 1 is index 0,
  // and row 40, cell 94 is 24 * 94 + 93 = 2349. The cell must be 1 to 94.
  if (r >= 16 && r <= 40) return kSyllableClass + kKsSyllableCosts[(r - 16) * 94 + at.cell - 1];
  if (r == 1) return kKoreanPunctuation;
  if (r == 2 || r == 3) return kKoreanSymbol;
  if (r == 4) return kJamo;
  if (r >= 5 && r <= 12) return kKoreanOther;
  if (r >= 42 && r <= 93) return kHanja;
  return kBad;
}

uint16_t font_code_cost(const CodeBlockTable& table, uint16_t code) {
  uint16_t ks = font_code_ks(table, code);
  if (ks == 0) return kBad;
  return korean_cost({(ks >> 8) - 0xA0, (ks & 0xFF) - 0xA0});
}

bool is_cp949_trail(uint8_t t) {
  return (t >= 0x41 && t <= 0x5A) || (t >= 0x61 && t <= 0x7A) || t >= 0x81;
}

// The pairs extended Wansung adds: every syllable KS C 5601 lacks, in
// leads 0x81-0xA0 with any trail, then 0xA1-0xC6 with trails below 0xA1.
bool is_cp949_extension(uint8_t lead, uint8_t trail) {
  // is_cp949_trail() has no upper limit, so 0xFF is turned away here.
  if (!is_cp949_trail(trail) || trail == 0xFF) return false;
  if (lead >= 0x81 && lead <= 0xA0) return true;
  // The extension ends at 0xC652. 32 leads with 178 trails, 37 with 84 and these 18 pairs make
  // 8,822, which is 11,172 less the 2,350 syllables of KS C 5601.
  if (lead == 0xC6) return trail <= 0x52;
  return lead >= 0xA1 && lead < 0xC6 && trail < 0xA1;
}

// Johab's Hangul: 5 bits each of initial, vowel and final under a set top
// bit; the fill codes (initial 1, vowel 2, final 1) mark a missing jamo.
constexpr int kJohabVowel[32] = {-1, -1, -1, 0,  1,  2,  3,  4,  -1, -1, 5,  6,  7,  8,  9,  10,
                                 -1, -1, 11, 12, 13, 14, 15, 16, -1, -1, 17, 18, 19, 20, -1, -1};

// Code 18 is a gap, so finals after it move down by one more: 17 gives 16 and 19 gives 17. 0 is
// the fill code, no final; -1 is no valid code.
int johab_final(int f) {
  if (f >= 1 && f <= 17) return f - 1;
  if (f >= 19 && f <= 29) return f - 2;
  return -1;
}

uint16_t johab_syllable_cost(uint16_t code) {
  int i = (code >> 10) & 31, v = (code >> 5) & 31, f = code & 31;
  int vi = kJohabVowel[v], fi = johab_final(f);
  bool initial_ok = i >= 1 && i <= 20, vowel_ok = v == 2 || vi >= 0;
  if (!initial_ok || !vowel_ok || fi < 0) return kBad;
  // A lone or partial jamo has to leave before the sum below, where a fill initial would make i -
  // 2 negative and a fill vowel has vi = -1.
  if (i == 1 || v == 2) return kJamo;
  // Unicode orders syllables by initial, then 21 vowels, then 28 finals. 0x8861 splits into i = 2,
  // v = 3, f = 1, so all three indexes are 0 and cp is 0xAC00.
  auto cp = static_cast<uint16_t>(0xAC00 + ((i - 2) * 21 + vi) * 28 + fi);
  const uint16_t* end = kKsSyllableCodePoints + kKsSyllables;
  // The search needs the code points in ascending order, and the costs in the same order, since
  // the position found indexes both.
  const uint16_t* at = std::lower_bound(kKsSyllableCodePoints, end, cp);
  if (at == end || *at != cp) return kSyllableClass + kRareSyllable;
  return kSyllableClass + kKsSyllableCosts[at - kKsSyllableCodePoints];
}

uint16_t johab_cost(uint8_t lead, uint8_t trail) {
  if (lead >= 0x84 && lead <= 0xD3) {
    bool trail_ok = (trail >= 0x41 && trail <= 0x7E) || (trail >= 0x81 && trail <= 0xFE);
    return trail_ok ? johab_syllable_cost(static_cast<uint16_t>(lead << 8 | trail)) : kBad;
  }
  // Symbols and hanja take a different trail range from syllables: 0x31 is valid here and not
  // above, 0x81 the other way round.
  bool trail_ok = (trail >= 0x31 && trail <= 0x7E) || (trail >= 0x91 && trail <= 0xFE);
  if (!trail_ok) return kBad;
  if (lead >= 0xD9 && lead <= 0xDE) return kKoreanSymbol;
  if (lead >= 0xE0 && lead <= 0xF9) return kHanja;
  return kBad;
}

uint16_t cost_of(CostTable table, uint16_t code) {
  auto lead = static_cast<uint8_t>(code >> 8), trail = static_cast<uint8_t>(code);
  if (lead < 0x80) return kBad;
  switch (table) {
    case JAPANESE_PAIRS:
      return japanese_cost(lead, trail);
    case FONT_CODES:
      return font_code_cost(builtin_code_block_table(), code);
    case KS_PAIRS:
      if (!sjis::is_euc_byte(lead) || !sjis::is_euc_byte(trail)) return kBad;
      return cost_by_rules(FONT_CODES, character_code(MODE_KS, lead, trail));
    case CP949_PAIRS:
      // An added syllable costs 2 + 352 = 354 units whichever it is; other pairs keep their KS C
      // 5601 cost.
      return is_cp949_extension(lead, trail) ? kSyllableClass + kRareSyllable
                                             : cost_by_rules(KS_PAIRS, code);
    case JOHAB_PAIRS:
      return johab_cost(lead, trail);
    default:
      return kBad;
  }
}

}  // namespace

uint16_t cost_by_rules(CostTable table, uint16_t code) { return cost_of(table, code); }

bool is_cp949_only(uint16_t code) {
  return is_cp949_extension(static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code));
}

}  // namespace vokri::opinion
