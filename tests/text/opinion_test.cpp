/*
 * Checks how second_opinion judges which form a run of bytes is in and how sure it is of that. The
 * bytes come from the sample files or from literals, and the expected Reading is built by dos() or
 * other(). A test compares best with it, then looks at clear or margin_bits for the certainty. The
 * last tests cover what is made of a reading: its name, its option words, and whether another mode
 * would show the text alike.
 */
#include "text/opinion/opinion.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace vokri {
namespace {

// Binary mode keeps CR, Ctrl-Z and NUL as they stand in the file. A file that can't be opened
// gives an empty string, so the test fails on the form it expects.
std::string sample(const std::string& name) {
  std::ifstream in(std::string(VOKRI_SOURCE_DIR) + "/samples/" + name, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

Reading dos(int16_t mode, int16_t style = 0) { return {TextForm::DOS, mode, style}; }
Reading other(TextForm form) { return {form, MODE_TEXT, 0}; }

// A line of jamo in the font codes' form: the bytes of hiragana.
std::string jamo_line() {
  std::string line;
  // The trails run from 0x9F to 0xAC, counted in an int because a signed char can't hold them.
  // With the space after each pair the line is 14 * 3 + 1 = 43 bytes.
  for (int trail = 0x9F; trail < 0x9F + 14; ++trail)
    line += std::string("\x82") + char(trail) + ' ';
  return line + "\n";
}

TEST(SecondOpinion, FindsEachSamplesFormAndStyleClearly) {
  const struct {
    const char* name;
    Reading form;
  } cases[] = {
      {"an-markers.txt", dos(MODE_AN, 0)},
      {"an-brackets.txt", dos(MODE_AN, 1)},
      {"an-braces.txt", dos(MODE_AN, 2)},
      {"ks-euc.txt", dos(MODE_KS)},
      {"kw-codes.txt", dos(MODE_KW)},
      {"sjis-text.txt", dos(MODE_TEXT)},
      {"utf8/ks-euc.txt", other(TextForm::UTF8)},
  };
  for (const auto& c : cases) {
    FormOpinion o = second_opinion(sample(c.name), false);
    EXPECT_EQ(o.best, c.form) << c.name << ": " << reading_name(o.best);
    EXPECT_TRUE(o.clear) << c.name << " margin " << o.margin_bits;
    EXPECT_EQ(o.bad_characters, 0u) << c.name;
  }
}

TEST(SecondOpinion, SeesPastWhatTheFirstThousandBytesShow) {
  // The loop below adds this whole until 1200 bytes are reached, so it must not be empty. The
  // markers put after it then lie past byte 1000.
  std::string japanese = sample("sjis-text.txt");
  std::string padded;
  while (padded.size() < 1200) padded += japanese;
  const struct {
    const char* what;
    std::string text;
    Reading form;
  } cases[] = {
      {"jamo on the first line of font codes", jamo_line() + sample("kw-codes.txt"), dos(MODE_KW)},
      {"[ ] markers only after 1000 bytes", padded + sample("an-brackets.txt"), dos(MODE_AN, 1)},
      {"{ } markers only after 1000 bytes", padded + sample("an-braces.txt"), dos(MODE_AN, 2)},
      {"KS after a long ASCII header", std::string(1500, 'a') + "\n" + sample("ks-euc.txt"),
       dos(MODE_KS)},
  };
  for (const auto& c : cases) {
    FormOpinion o = second_opinion(c.text, false);
    EXPECT_EQ(o.best, c.form) << c.what << ": " << reading_name(o.best);
    EXPECT_TRUE(o.clear) << c.what << " margin " << o.margin_bits;
  }
}

TEST(SecondOpinion, TellsTextsOfNoDosForm) {
  const struct {
    const char* what;
    // Bytes holding NULs are given with their length, as a plain literal would end at the first
    // one. "\x7f" stands apart from "ELF" because E would be read as one more hex digit.
    std::string bytes;
    // True when the bytes stop before the file does. The last character of ed 95 9c ea b8 lacks
    // its third byte, which a cut explains and the end of a file does not.
    bool cut;
    TextForm form;
  } cases[] = {
      {"empty", "", false, TextForm::EMPTY},
      {"ASCII with markers", "a [: b :] c\r\n", false, TextForm::ASCII},
      {"NULs and controls",
       std::string("\x7f"
                   "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0",
                   18),
       false, TextForm::BINARY},
      {"a PNG, whose Ctrl-Z ends it as DOS text",
       std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10", 20), false, TextForm::BINARY},
      {"UTF-8", "\xed\x95\x9c\xea\xb8\x80\n", false, TextForm::UTF8},
      {"UTF-8 cut inside a character", "\xed\x95\x9c\xea\xb8", true, TextForm::UTF8},
  };
  for (const auto& c : cases) {
    FormOpinion o = second_opinion(c.bytes, c.cut);
    EXPECT_EQ(o.best.form, c.form) << c.what << ": " << reading_name(o.best);
    EXPECT_TRUE(o.clear) << c.what;
  }
  // One stray NUL in a text is a bad byte of it, not a binary file.
  EXPECT_EQ(second_opinion(std::string("\x82\xa0\0\x82\xa2\n", 6), false).best.form, TextForm::DOS);
  // The same bytes whole are no UTF-8 when the file ends there.
  EXPECT_NE(second_opinion("\xed\x95\x9c\xea\xb8", false).best.form, TextForm::UTF8);
}

TEST(SecondOpinion, BracketsAroundKanjiAreNoMarkers) {
  // ［注］本文は［参考］日本語です。[注1]: style 1's markers, around kanji.
  const std::string japanese =
      "\x81\x6d\x92\x8d\x81\x6e\x96\x7b\x95\xb6\x82\xcd\x81\x6d\x8e\x51\x8d\x6c\x81\x6e"
      "\x93\xfa\x96\x7b\x8c\xea\x82\xc5\x82\xb7\x81\x42[\x92\x8d"
      "1]\n";
  FormOpinion o = second_opinion(japanese, false);
  // Read as AN with style 1, the pairs 92 8d, 8e 51 and 8d 6c would be Hangul font codes between
  // markers.
  EXPECT_EQ(o.best, dos(MODE_TEXT)) << reading_name(o.best);
  EXPECT_TRUE(o.clear) << o.margin_bits;
}

TEST(SecondOpinion, ALoneCharacterIsDoubtful) {
  FormOpinion o = second_opinion("\x88\x9f\n", false);  // 가 in font codes, 亜 in Shift_JIS
  // Both readings of the pair are possible, so best is left unchecked and only the small margin
  // counts.
  EXPECT_FALSE(o.clear);
  EXPECT_LT(o.margin_bits, kClearMargin);
}

TEST(SecondOpinion, NamesAndWords) {
  EXPECT_EQ(reading_name(dos(MODE_AN, 1)), "AN with [ ] markers");
  EXPECT_EQ(reading_name(dos(MODE_AN, 0)), "AN with [: :] markers");
  EXPECT_EQ(reading_name(dos(MODE_TEXT)), "plain Shift_JIS");
  const struct {
    Reading reading;
    // The mode assumed before any option is given. Its word is left out when the reading agrees,
    // while a marker style other than 0 still needs its own: style 2 guessed as KW gives "-an
    // -jh", style 1 guessed as AN just "-o".
    int16_t guess;
    const char* words;
  } cases[] = {
      {dos(MODE_AN, 1), MODE_AN, "-o"}, {dos(MODE_AN, 2), MODE_KW, "-an -jh"},
      {dos(MODE_AN, 0), MODE_AN, ""},   {dos(MODE_AN, 0), MODE_KS, "-an"},
      {dos(MODE_KW), MODE_AN, "-kw"},   {dos(MODE_KS), MODE_KS, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(option_words(c.reading, c.guess), c.words) << reading_name(c.reading);
  EXPECT_EQ(outside_reader(TextForm::CP949), "iconv -f CP949");
  EXPECT_EQ(outside_reader(TextForm::JOHAB), "iconv -f JOHAB");
}

TEST(SecondOpinion, PlainShiftJisShowsAlikeInAnStylesWhoseMarkersItLacks) {
  FormOpinion o = second_opinion(sample("sjis-text.txt"), false);
  EXPECT_TRUE(shows_alike(o, MODE_AN, 0));
  EXPECT_TRUE(shows_alike(o, MODE_TEXT, 0));
  // KW takes pairs as Hangul without any markers, so the Japanese would change.
  EXPECT_FALSE(shows_alike(o, MODE_KW, 0));
  FormOpinion brackets = second_opinion(sample("an-brackets.txt"), false);
  // Style 0 doesn't know the [ ] markers, so the Hangul between them would show as something else.
  EXPECT_FALSE(shows_alike(brackets, MODE_AN, 0));
  EXPECT_TRUE(shows_alike(brackets, MODE_AN, 1));
}

}  // namespace
}  // namespace vokri
