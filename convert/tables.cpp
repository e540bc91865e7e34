#include "convert/tables.h"

#include <optional>
#include <string>

#include "chars/chars.h"
#include "machine/host/common/charset.h"

namespace vokri::convert {

namespace {

constexpr size_t kBmp = 0x10000;

// A decoded character as UTF-8, or 0: a NUL is no character here.
Utf8Char character_of(std::optional<char32_t> c) { return c && *c != 0 ? utf8_char(*c) : 0; }

// KS C 5601 codes in EUC form -> characters, as iconv's EUC-KR reads them
// (the table was made with it).
std::vector<Utf8Char> ks_characters() {
  const KsDecoder decoder;
  std::vector<Utf8Char> ks(kBmp, 0);
  for (int lead = 0xA1; lead <= 0xFE; ++lead)
    for (int trail = 0xA1; trail <= 0xFE; ++trail) {
      auto code = static_cast<uint16_t>(lead << 8 | trail);
      ks[code] = character_of(decoder.character(code));
    }
  return ks;
}

// A font code stands for the KS C 5601 character of its slot: code, slot,
// the slot's code, KS C 5601, Unicode.
std::vector<Utf8Char> font_code_characters(const CodeBlockTable& table,
                                           const std::vector<Utf8Char>& ks) {
  std::vector<Utf8Char> out(kBmp, 0);
  const std::vector<uint16_t> ks_of_code = font_code_ks_table(table);
  for (size_t code = 0x8000; code < kBmp; ++code) out[code] = ks[ks_of_code[code]];
  return out;
}

// A KS pair reads as its font code does; only a trail of the standard
// makes a pair of EUC-KR.
std::vector<Utf8Char> ks_pair_characters(const std::vector<Utf8Char>& font_codes) {
  std::vector<Utf8Char> out(kBmp, 0);
  for (int lead = 0xA1; lead <= 0xFE; ++lead)
    for (int trail = 0xA1; trail <= 0xFE; ++trail)
      out[static_cast<size_t>(lead << 8 | trail)] = font_codes[character_code(
          MODE_KS, static_cast<uint8_t>(lead), static_cast<uint8_t>(trail))];
  return out;
}

void fill_cp932(ReadingTables& tables) {
  const SjisDecoder decoder;
  for (int byte = 1; byte < 0x100; ++byte) {
    if (is_double_byte(MODE_AN, static_cast<uint8_t>(byte))) continue;
    tables.cp932_singles[static_cast<size_t>(byte)] =
        character_of(decoder.single(static_cast<uint8_t>(byte)));
  }
  tables.cp932_pairs.assign(kBmp, 0);
  for (int lead = 0x80; lead < 0x100; ++lead) {
    if (!is_double_byte(MODE_AN, static_cast<uint8_t>(lead))) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail)
      tables.cp932_pairs[static_cast<size_t>(lead << 8 | trail)] =
          character_of(decoder.pair(static_cast<uint8_t>(lead), static_cast<uint8_t>(trail)));
  }
}

// Where a code point has several codes, iconv's own choice is kept.
void fill_cp932_writing(const ReadingTables& reading, std::vector<uint16_t>& out) {
  CharsetEncoder to_cp932("CP932");
  auto add = [&](Utf8Char c) {
    char32_t cp = code_point_of(c);
    if (c == 0 || cp >= kBmp || out[cp] != 0) return;
    std::string bytes = to_cp932.encode(cp).value_or(std::string());
    if (bytes.size() == 1) out[cp] = static_cast<uint8_t>(bytes[0]);
    if (bytes.size() == 2)
      out[cp] = static_cast<uint16_t>(static_cast<uint8_t>(bytes[0]) << 8 |
                                      static_cast<uint8_t>(bytes[1]));
  };
  for (Utf8Char c : reading.cp932_singles) add(c);
  for (Utf8Char c : reading.cp932_pairs) add(c);
}

// The first code in table order wins where two codes read alike.
void fill_inverse(const std::vector<Utf8Char>& reading, std::vector<uint16_t>& out) {
  for (size_t code = 0; code < reading.size(); ++code) {
    char32_t cp = code_point_of(reading[code]);
    if (reading[code] != 0 && cp < kBmp && out[cp] == 0) out[cp] = static_cast<uint16_t>(code);
  }
}

}  // namespace

// Only the BMP's characters fit three bytes and the count in a word.
Utf8Char utf8_char(char32_t cp) {
  if (cp >= kBmp) return 0;
  char bytes[kMostUtf8Bytes] = {};
  const size_t length = put_utf8(cp, bytes);
  Utf8Char packed = static_cast<Utf8Char>(length) << 24;
  for (size_t i = 0; i < length; ++i)
    packed |= static_cast<Utf8Char>(static_cast<uint8_t>(bytes[i])) << (8 * i);
  return length == 0 ? 0 : packed;
}

char32_t code_point_of(Utf8Char c) {
  const auto length = static_cast<size_t>(utf8_length(c));
  if (length == 0) return 0;
  uint8_t bytes[3];
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(c >> (8 * i));
  const Utf8Step step = next_utf8(bytes, length);
  return step.valid ? step.code_point : 0;
}

ReadingTables make_reading_tables(const CodeBlockTable& table) {
  ReadingTables tables;
  fill_cp932(tables);
  for (int byte = 1; byte < 0x80; ++byte)
    tables.ascii_singles[static_cast<size_t>(byte)] = utf8_char(static_cast<char32_t>(byte));
  tables.font_codes = font_code_characters(table, ks_characters());
  tables.ks_pairs = ks_pair_characters(tables.font_codes);
  return tables;
}

WritingTables make_writing_tables(const ReadingTables& reading) {
  WritingTables tables;
  tables.cp932.assign(kBmp, 0);
  tables.font_codes.assign(kBmp, 0);
  tables.ks.assign(kBmp, 0);
  fill_cp932_writing(reading, tables.cp932);
  fill_inverse(reading.font_codes, tables.font_codes);
  fill_inverse(reading.ks_pairs, tables.ks);
  return tables;
}

}  // namespace vokri::convert
