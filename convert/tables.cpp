#include "convert/tables.h"

#include <iconv.h>

#include <stdexcept>
#include <string>

namespace vokri::convert {

namespace {

constexpr char32_t kSurrogateFirst = 0xD800;
constexpr char32_t kSurrogateLast = 0xDFFF;
constexpr size_t kBmp = 0x10000;

class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1))
      throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
  }
  ~Iconv() { iconv_close(cd_); }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  // The whole of `in` as exactly one output unit of at most `out_max` bytes.
  std::string convert(const std::string& in, size_t out_max) {
    char out[8] = {};
    char* in_pointer = const_cast<char*>(in.data());  // iconv's signature only
    size_t in_left = in.size();
    char* out_pointer = out;
    size_t out_left = out_max;
    size_t result = iconv(cd_, &in_pointer, &in_left, &out_pointer, &out_left);
    if (result != static_cast<size_t>(-1) && in_left == 0)
      result = iconv(cd_, nullptr, nullptr, &out_pointer, &out_left);
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    if (result == static_cast<size_t>(-1) || in_left != 0) return {};
    return std::string(out, out_max - out_left);
  }

 private:
  iconv_t cd_;
};

// One character of `bytes` as UTF-8, or 0.
Utf8Char decode(Iconv& to_utf8, const std::string& bytes) {
  std::string out = to_utf8.convert(bytes, 4);
  if (out.empty() || out.size() > 3 || out == std::string(1, '\0')) return 0;
  Utf8Char c = static_cast<Utf8Char>(out.size()) << 24;
  for (size_t i = 0; i < out.size(); ++i)
    c |= static_cast<Utf8Char>(static_cast<uint8_t>(out[i])) << (8 * i);
  return c;
}

std::string pair_bytes(int lead, int trail) {
  return std::string{static_cast<char>(lead), static_cast<char>(trail)};
}

// KS C 5601 codes in EUC form -> characters, as iconv's EUC-KR reads them.
std::vector<Utf8Char> ks_characters() {
  Iconv to_utf8("UTF-8", "EUC-KR");
  std::vector<Utf8Char> ks(kBmp, 0);
  for (int lead = 0xA1; lead <= 0xFE; ++lead)
    for (int trail = 0xA1; trail <= 0xFE; ++trail)
      ks[static_cast<size_t>(lead << 8 | trail)] = decode(to_utf8, pair_bytes(lead, trail));
  return ks;
}

// A font code stands for the KS C 5601 character of its slot: code, slot,
// the slot's code, KS C 5601, Unicode.
std::vector<Utf8Char> font_code_characters(const CodeBlockTable& table,
                                           const std::vector<Utf8Char>& ks) {
  std::vector<Utf8Char> out(kBmp, 0);
  for (size_t code = 0x8000; code < kBmp; ++code) {
    auto slot = find_slot(table, static_cast<uint16_t>(code));
    if (!slot) continue;
    auto slot_in_table = slot_code(table, *slot);
    if (!slot_in_table) continue;
    out[code] = ks[sjis_form_to_ks(*slot_in_table)];
  }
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
  Iconv to_utf8("UTF-8", "CP932");
  for (int byte = 1; byte < 0x100; ++byte) {
    if (is_double_byte(MODE_AN, static_cast<uint8_t>(byte))) continue;
    tables.cp932_singles[static_cast<size_t>(byte)] =
        decode(to_utf8, std::string(1, static_cast<char>(byte)));
  }
  tables.cp932_pairs.assign(kBmp, 0);
  for (int lead = 0x80; lead < 0x100; ++lead) {
    if (!is_double_byte(MODE_AN, static_cast<uint8_t>(lead))) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail)
      tables.cp932_pairs[static_cast<size_t>(lead << 8 | trail)] =
          decode(to_utf8, pair_bytes(lead, trail));
  }
}

// Where a code point has several codes, iconv's own choice is kept.
void fill_cp932_writing(const ReadingTables& reading, std::vector<uint16_t>& out) {
  Iconv from_utf8("CP932", "UTF-8");
  auto add = [&](Utf8Char c) {
    char32_t cp = code_point_of(c);
    if (c == 0 || cp >= kBmp || out[cp] != 0) return;
    std::string utf8;
    for (int i = 0; i < utf8_length(c); ++i) utf8 += static_cast<char>(c >> (8 * i));
    std::string bytes = from_utf8.convert(utf8, 2);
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

Utf8Char utf8_char(char32_t cp) {
  if (cp < 0x80) return 1u << 24 | cp;
  if (cp < 0x800) return 2u << 24 | (0x80 | (cp & 0x3F)) << 8 | (0xC0 | cp >> 6);
  if (cp < kBmp && (cp < kSurrogateFirst || cp > kSurrogateLast))
    return 3u << 24 | (0x80 | (cp & 0x3F)) << 16 | (0x80 | ((cp >> 6) & 0x3F)) << 8 |
           (0xE0 | cp >> 12);
  return 0;
}

char32_t code_point_of(Utf8Char c) {
  switch (utf8_length(c)) {
    case 1:
      return c & 0x7F;
    case 2:
      return (c & 0x1F) << 6 | ((c >> 8) & 0x3F);
    case 3:
      return (c & 0x0F) << 12 | ((c >> 8) & 0x3F) << 6 | ((c >> 16) & 0x3F);
    default:
      return 0;
  }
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
