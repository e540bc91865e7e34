// The matcher over the reading: character boundaries, markers, the Hangul
// classes of each mode, ASCII case, and where a match may begin.
#include "text/search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vokri::testing {
namespace {

// Typed characters with their two code page codes, as the PC gives them.
const SearchCharacter kGa = search_character(U'가', 0, 0xB0A1);
const SearchCharacter kNa = search_character(U'나', 0, 0xB3AA);
const SearchCharacter kA_ = search_character(U'亜', 0x889F, 0);
const SearchCharacter kKatakanaA = search_character(U'ア', 0x8341, 0xABA2);

std::vector<SearchCharacter> ascii(const std::string& typed) {
  std::vector<SearchCharacter> out;
  for (char c : typed) out.push_back(search_character(static_cast<uint8_t>(c), 0, 0));
  return out;
}

struct Case {
  const char* name;
  int16_t mode;
  std::string text;
  std::vector<SearchCharacter> needle;
  std::optional<size_t> begin;  // of the first match
  size_t end = 0;
};

class FindFirst : public ::testing::TestWithParam<Case> {};

TEST_P(FindFirst, FindsWhereTheReadingHasIt) {
  const Case& c = GetParam();
  SearchTables tables = make_search_tables(c.mode, 0, builtin_code_block_table());
  auto found = find_first(tables, c.text, c.needle, {}, c.text.size());
  ASSERT_EQ(found.has_value(), c.begin.has_value());
  if (!found) return;
  EXPECT_EQ(found->begin, *c.begin);
  EXPECT_EQ(found->end, c.end);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindFirst,
    ::testing::Values(Case{"AsciiEitherCase", MODE_AN, "Hello WORLD\n", ascii("world"), 6, 11},
                      Case{"AsciiTypedInCapitals", MODE_TEXT, "say hello\n", ascii("HeLLo"), 4, 9},
                      // The trail of ア is 0x41, an 'A' only to a byte search.
                      Case{"NotInsideAPair", MODE_AN, "\x83\x41\n", ascii("a"), std::nullopt},
                      Case{"JapaneseOutsideMarkers", MODE_AN, "x\x83\x41\n", {kKatakanaA}, 1, 3},
                      // The same bytes between markers are the Hangul font code of 가.
                      Case{"HangulBetweenMarkers", MODE_AN, "\x88\x9f[:\x88\x9f:]\n", {kGa}, 4, 6},
                      Case{"KanjiOnlyOutside", MODE_AN, "[:\x88\x9f:]\x88\x9f\n", {kA_}, 6, 8},
                      Case{
                          "MarkersLeftOut", MODE_AN, "[:\x88\x9f:]x\n", {kGa, ascii("X")[0]}, 2, 7},
                      Case{"AcrossAStretch",
                           MODE_AN,
                           "[:\x88\x9f:][:\x88\xe1:]\n",
                           {kGa, search_character(U'각', 0, 0xB0A2)},
                           std::nullopt},
                      Case{"KwEveryPairIsHangul",
                           MODE_KW,
                           "\x88\x9f\x88\xa0\n",
                           {search_character(U'각', 0, 0xB0A2)},
                           2,
                           4},
                      Case{"KsPairs", MODE_KS, "a\xb0\xa1\xb3\xaa\n", {kGa, kNa}, 1, 5},
                      // Only the lead decides a KS pair: b0 b0 is one character.
                      Case{"KsBoundary", MODE_KS, "\xb0\xb0\xa1\xb3\xaa\n", {kGa}, std::nullopt},
                      Case{"KsHiraganaIsKsToo",
                           MODE_KS,
                           "\xaa\xa2\n",
                           {search_character(U'あ', 0x82A0, 0xAAA2)},
                           0,
                           2},
                      Case{"TextModeHasNoHangul", MODE_TEXT, "[:\x88\x9f:]\n", {kGa}, std::nullopt},
                      Case{"NotFound", MODE_AN, "abc\n", ascii("abd"), std::nullopt},
                      Case{"NoFormMatchesNothing", MODE_KS, "\xaa\n", {kGa}, std::nullopt}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

TEST(Search, LimitBoundsTheBeginOnly) {
  SearchTables tables = make_search_tables(MODE_AN, 0, builtin_code_block_table());
  std::string text = "ab ab ab\n";
  auto needle = ascii("ab");
  EXPECT_EQ(find_first(tables, text, needle, {1, 0}, text.size())->begin, 3u);
  EXPECT_EQ(find_last(tables, text, needle, {}, 6)->begin, 3u);
  // A match that begins before the limit may end after it.
  EXPECT_EQ(find_last(tables, text, needle, {}, 7)->end, 8u);
  EXPECT_FALSE(find_first(tables, text, needle, {7, 0}, text.size()));
}

TEST(Search, StartsFromTheHangulStateGiven) {
  SearchTables tables = make_search_tables(MODE_AN, 0, builtin_code_block_table());
  std::string text = "x\x88\x9f:]\n";
  EXPECT_EQ(find_first(tables, text, {kGa}, {0, 1}, text.size())->begin, 1u);
  EXPECT_FALSE(find_first(tables, text, {kGa}, {0, 0}, text.size()));
}

TEST(Search, MarkerStylesAndTheirAlternates) {
  std::string text = "\x81\x6d\x88\x9f\x81\x6e\n";  // full-width brackets
  SearchTables brackets = make_search_tables(MODE_AN, 1, builtin_code_block_table());
  EXPECT_EQ(find_first(brackets, text, {kGa}, {}, text.size())->begin, 2u);
  SearchTables braces = make_search_tables(MODE_AN, 2, builtin_code_block_table());
  EXPECT_FALSE(find_first(braces, text, {kGa}, {}, text.size()));
}

TEST(Search, TypedCharacterKeys) {
  EXPECT_EQ(search_character(U'Q', 'Q', 'Q'), search_character(U'q', 'q', 'q'));
  SearchCharacter none = search_character(U'€', 0, 0);
  EXPECT_EQ(none.as_text, kNoKey);
  EXPECT_EQ(none.as_hangul, kNoKey);
  // Half-width katakana is a single byte of the text.
  EXPECT_EQ(search_character(U'ｱ', 0xB1, 0).as_text, 0xB1u);
}

}  // namespace
}  // namespace vokri::testing
