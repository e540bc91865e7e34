// The Unicode side of the reading: every character the forms hold, looked
// up in dense tables built once per run from the CP932 and KS C 5601
// tables (made with iconv at build time); writing CP932 asks iconv.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "text/reading.h"

namespace vokri::convert {

// A character as UTF-8: up to three bytes in the low bits (first byte
// lowest) and the byte count in the top byte; 0 when there is none.
using Utf8Char = uint32_t;

constexpr int utf8_length(Utf8Char c) { return static_cast<int>(c >> 24); }
Utf8Char utf8_char(char32_t code_point);
char32_t code_point_of(Utf8Char c);

struct ReadingTables {
  std::array<Utf8Char, 256> cp932_singles{};  // ASCII and half-width katakana
  std::array<Utf8Char, 256> ascii_singles{};  // what KS text holds besides its pairs
  std::vector<Utf8Char> cp932_pairs;          // lead * 256 + trail
  std::vector<Utf8Char> font_codes;           // Hangul font code -> its KS C 5601 character
  std::vector<Utf8Char> ks_pairs;             // EUC-KR lead * 256 + trail
};

// Code point (BMP) -> the bytes that write it: a single byte as its value,
// a pair as lead * 256 + trail; 0 when the form has no such character.
struct WritingTables {
  std::vector<uint16_t> cp932;
  std::vector<uint16_t> font_codes;  // the Hangul code in the table
  std::vector<uint16_t> ks;          // EUC-KR pair
};

ReadingTables make_reading_tables(const CodeBlockTable& table);
// Throws std::runtime_error when iconv lacks CP932.
WritingTables make_writing_tables(const ReadingTables& reading);

}  // namespace vokri::convert
