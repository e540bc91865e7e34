// Finding a typed text in the text's reading: the characters as the
// reading rules read them (Hangul font codes and KS C 5601 pairs as their
// KS C 5601 characters, Japanese as Shift_JIS, markers left out), ASCII
// letters in either case. The typed characters are turned into the text's
// own forms once, so the scan compares codes and never converts the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "font/font.h"
#include "text/reading.h"

namespace vokri {

// A character of the text as the scan compares it: a single byte (ASCII
// folded to lower case), 10000h + a Shift_JIS pair, or 20000h + the KS C
// 5601 code (EUC form) that a Hangul code reads as.
using SearchKey = uint32_t;
constexpr SearchKey kNoKey = 0xFFFFFFFF;

// One typed character: the keys it matches (as Japanese or as Hangul).
struct SearchCharacter {
  SearchKey as_text = kNoKey;
  SearchKey as_hangul = kNoKey;
  bool operator==(const SearchCharacter&) const = default;
};

// A typed character with its codes in the two code pages (0 for none).
SearchCharacter search_character(char32_t c, uint16_t shift_jis, uint16_t ks);

// What the scan needs of the reading rules for one text mode and font,
// built once: which bytes begin a pair or a marker, and what each Hangul
// pair reads as.
struct SearchTables {
  int16_t mode = MODE_AN;
  const MarkerStrings* markers = nullptr;  // MODE_AN only
  bool double_byte[256] = {};
  bool marker_start[256] = {};
  std::vector<uint16_t> hangul_ks;  // lead * 256 + trail -> KS C 5601 code, 0 for none
};
SearchTables make_search_tables(int16_t mode, int16_t marker_style, const CodeBlockTable& table);

// A place in the text where a character begins, with the Hangul state there.
struct TextPlace {
  size_t offset = 0;
  int16_t hangul_on = 0;
};

struct Found {
  size_t begin = 0;  // the first byte of the match
  size_t end = 0;    // past its last byte
};

// `text` is followed by a zero byte. The first (or last) match that begins
// in [from.offset, limit); a match may run on past `limit`.
std::optional<Found> find_first(const SearchTables& tables, std::string_view text,
                                const std::vector<SearchCharacter>& needle, TextPlace from,
                                size_t limit);
std::optional<Found> find_last(const SearchTables& tables, std::string_view text,
                               const std::vector<SearchCharacter>& needle, TextPlace from,
                               size_t limit);
// Every match that begins in [from.offset, limit), in order; matches that
// overlap are joined into one.
std::vector<Found> find_all(const SearchTables& tables, std::string_view text,
                            const std::vector<SearchCharacter>& needle, TextPlace from,
                            size_t limit);

}  // namespace vokri
