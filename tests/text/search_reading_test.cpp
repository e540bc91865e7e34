// The matcher finds what the converter reads: every line of each sample's
// UTF-8 reading, typed as a whole, is found on the first line whose
// reading holds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "chars/chars.h"
#include "machine/host/common/charset.h"
#include "machine/host/common/code_pages.h"
#include "text/search.h"

namespace vokri {
namespace {

std::string read_sample(const std::string& name) {
  std::ifstream in(std::string(VOKRI_SOURCE_DIR) + "/samples/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The index of a line equals the number of line feeds before it, which the test relies on. A final
// line feed adds no empty line.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Only A to Z change, so the bytes of multibyte UTF-8 characters, all 0x80 or above, stay whole.
std::string ascii_lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::vector<SearchCharacter> typed(CodePages& pages, std::string_view utf8) {
  std::vector<SearchCharacter> needle;
  while (!utf8.empty()) {
    const Utf8Step step = next_utf8(utf8);
    const char32_t c = step.code_point;
    // The matcher needs both codes, since the same character is stored differently in Japanese
    // text and in Hangul or KS text.
    needle.push_back(search_character(c, pages.code(c, CodePage::SHIFT_JIS),
                                      pages.code(c, CodePage::KS_C_5601)));
    utf8.remove_prefix(step.length);
  }
  return needle;
}

struct Sample {
  const char* name;
  int16_t mode;
  int16_t marker_style;
};

class SearchReading : public ::testing::TestWithParam<Sample> {};

TEST_P(SearchReading, EachLineIsFoundWhereTheReadingHasIt) {
  const Sample& sample = GetParam();
  std::string text = read_sample(sample.name);
  std::vector<std::string> reading = lines_of(read_sample(std::string("utf8/") + sample.name));
  SearchTables tables =
      make_search_tables(sample.mode, sample.marker_style, builtin_code_block_table());
  CodePages pages;
  for (const std::string& line : reading) {
    // An empty string is found in any line, so it would prove nothing.
    if (line.empty()) continue;
    size_t expected = 0;
    while (ascii_lower(reading[expected]).find(ascii_lower(line)) == std::string::npos) ++expected;
    auto found = find_first(tables, text, typed(pages, line), {}, text.size());
    ASSERT_TRUE(found) << line;
    // Counting line feeds before the match gives its line in the raw bytes, comparable with
    // expected because the sample and its UTF-8 reading break lines at the same places.
    auto line_of = static_cast<size_t>(std::count(text.begin(), text.begin() + found->begin, '\n'));
    EXPECT_EQ(line_of, expected) << line;
  }
}

// The plain Shift_JIS sample runs in AN mode: without markers its pairs are read as Japanese there
// too.
INSTANTIATE_TEST_SUITE_P(
    Samples, SearchReading,
    ::testing::Values(Sample{"ks-euc.txt", MODE_KS, 0}, Sample{"kw-codes.txt", MODE_KW, 0},
                      Sample{"an-markers.txt", MODE_AN, 0}, Sample{"an-brackets.txt", MODE_AN, 1},
                      Sample{"an-braces.txt", MODE_AN, 2}, Sample{"sjis-text.txt", MODE_AN, 0}));

}  // namespace
}  // namespace vokri
