#include "text/search.h"

namespace vokri {

namespace {

constexpr SearchKey kJapanese = 0x10000;
constexpr SearchKey kHangul = 0x20000;

constexpr uint8_t fold(uint8_t byte) {
  return byte >= 'A' && byte <= 'Z' ? static_cast<uint8_t>(byte + ('a' - 'A')) : byte;
}

bool is_ks_pair(uint16_t code) {
  auto in_row = [](int byte) { return byte >= 0xA1 && byte <= 0xFE; };
  return in_row(code >> 8) && in_row(code & 0xFF);
}

// The text as the search reads it, one character at a time.
struct Reader {
  const SearchTables& tables;
  const uint8_t* p;
  const uint8_t* end;  // a zero byte lies here
  int16_t hangul_on;

  // Passes the markers before the next character; false at the end.
  bool at_character() {
    while (p < end && tables.marker_start[*p]) {
      size_t n = pass_marker(*tables.markers, p, hangul_on);
      if (n == 0) break;
      p += n;
    }
    return p < end;
  }

  // The key of the character at `p`, moving past it.
  SearchKey next() {
    uint8_t lead = *p;
    if (!tables.double_byte[lead]) {
      ++p;
      return tables.mode == MODE_KS && lead >= 0x80 ? kNoKey : fold(lead);
    }
    uint8_t trail = p[1];
    // A lead before a line feed or the end has no trail to read.
    if (p + 1 >= end || trail == '\n') {
      ++p;
      return kNoKey;
    }
    p += 2;
    auto pair = static_cast<uint16_t>(lead << 8 | trail);
    if (!reads_as_hangul(tables.mode, hangul_on)) return kJapanese | pair;
    uint16_t ks = tables.hangul_ks[pair];
    return ks != 0 ? kHangul | ks : kNoKey;
  }
};

// A character without a reading matches nothing, as a typed one without a
// form does.
bool same(SearchKey key, const SearchCharacter& c) {
  return key != kNoKey && (key == c.as_text || key == c.as_hangul);
}

// Past the match whose first character has just been read, or null.
const uint8_t* rest_matches(Reader r, const std::vector<SearchCharacter>& needle) {
  for (size_t i = 1; i < needle.size(); ++i) {
    if (!r.at_character() || !same(r.next(), needle[i])) return nullptr;
  }
  return r.p;
}

// Calls `found` with each match that begins before `limit`, in order, until
// it returns false.
template <typename OnFound>
void scan(const SearchTables& tables, std::string_view text,
          const std::vector<SearchCharacter>& needle, TextPlace from, size_t limit, OnFound found) {
  if (needle.empty() || from.offset >= text.size()) return;
  const auto* base = reinterpret_cast<const uint8_t*>(text.data());
  Reader r{tables, base + from.offset, base + text.size(), from.hangul_on};
  const uint8_t* stop = base + std::min(limit, text.size());
  const SearchCharacter first = needle[0];
  while (r.at_character() && r.p < stop) {
    const uint8_t* begin = r.p;
    if (!same(r.next(), first)) continue;
    const uint8_t* end = rest_matches(r, needle);
    if (end && !found(Found{static_cast<size_t>(begin - base), static_cast<size_t>(end - base)}))
      return;
  }
}

}  // namespace

SearchCharacter search_character(char32_t c, uint16_t shift_jis, uint16_t ks) {
  if (c < 0x80) return {fold(static_cast<uint8_t>(c)), kNoKey};
  SearchCharacter out;
  if (shift_jis != 0) out.as_text = shift_jis < 0x100 ? shift_jis : kJapanese | shift_jis;
  if (is_ks_pair(ks)) out.as_hangul = kHangul | ks;
  return out;
}

SearchTables make_search_tables(int16_t mode, int16_t marker_style, const CodeBlockTable& table) {
  SearchTables t;
  t.mode = mode;
  for (int b = 0; b < 256; ++b) t.double_byte[b] = is_double_byte(mode, static_cast<uint8_t>(b));
  if (mode == MODE_AN) {
    t.markers = &marker_strings(marker_style);
    for (const char* m :
         {t.markers->on, t.markers->off, t.markers->alternate_on, t.markers->alternate_off})
      if (m[0] != '\0') t.marker_start[static_cast<uint8_t>(m[0])] = true;
  }
  t.hangul_ks.assign(0x10000, 0);
  if (mode == MODE_TEXT) return t;
  const std::vector<uint16_t> ks_of_code = font_code_ks_table(table);
  for (int lead = 0x80; lead < 0x100; ++lead) {
    if (!t.double_byte[lead]) continue;
    for (int trail = 0; trail < 0x100; ++trail) {
      // Only a trail of the standard makes a KS pair of the reading.
      if (mode == MODE_KS && !is_ks_pair(static_cast<uint16_t>(0xA100 | trail))) continue;
      uint16_t code = character_code(mode, static_cast<uint8_t>(lead), static_cast<uint8_t>(trail));
      t.hangul_ks[static_cast<size_t>(lead << 8 | trail)] = ks_of_code[code];
    }
  }
  return t;
}

std::optional<Found> find_first(const SearchTables& tables, std::string_view text,
                                const std::vector<SearchCharacter>& needle, TextPlace from,
                                size_t limit) {
  std::optional<Found> result;
  scan(tables, text, needle, from, limit, [&](Found f) {
    result = f;
    return false;
  });
  return result;
}

std::vector<Found> find_all(const SearchTables& tables, std::string_view text,
                            const std::vector<SearchCharacter>& needle, TextPlace from,
                            size_t limit) {
  std::vector<Found> all;
  scan(tables, text, needle, from, limit, [&](Found f) {
    if (!all.empty() && f.begin < all.back().end) {
      all.back().end = std::max(all.back().end, f.end);
    } else {
      all.push_back(f);
    }
    return true;
  });
  return all;
}

std::optional<Found> find_last(const SearchTables& tables, std::string_view text,
                               const std::vector<SearchCharacter>& needle, TextPlace from,
                               size_t limit) {
  std::optional<Found> result;
  scan(tables, text, needle, from, limit, [&](Found f) {
    result = f;
    return true;
  });
  return result;
}

}  // namespace vokri
