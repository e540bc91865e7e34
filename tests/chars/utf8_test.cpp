/*
 * Checks the UTF-8 encoder, the decoders and the mode names against fixed tables. The strict
 * readers accept exactly one whole character, while next_utf8 walks through arbitrary bytes and
 * says how far to move on. Expected bytes are written out as escapes, so the encoder is not
 * checked against itself alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "chars/chars.h"

namespace vokri {
namespace {

TEST(Utf8, BothWays) {
  struct Case {
    char32_t c;
    std::string utf8;
  };
  const Case cases[] = {
      {U'A', "A"},
      {U'\u00A7', "\xc2\xa7"},
      {U'\uAC00', "\xea\xb0\x80"},
      {U'\uFFFD', "\xef\xbf\xbd"},
      {U'\U0001F600', "\xf0\x9f\x98\x80"},
      {U'\U0010FFFF', "\xf4\x8f\xbf\xbf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf8_of(c.c), c.utf8);
    EXPECT_EQ(code_point_of_utf8(c.utf8), c.c);
    EXPECT_TRUE(is_valid_utf8(c.utf8));
  }
  // In order: nothing, two characters, a cut sequence, an overlong zero, a lone continuation byte,
  // a surrogate, a number above 0x10FFFF, and a whole character with a byte left over.
  const std::string not_one[] = {"",     "ab",           "\xea\xb0",         "\xc0\x80",
                                 "\x80", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xea\xb0\x80x"};
  for (const std::string& text : not_one) EXPECT_EQ(code_point_of_utf8(text), std::nullopt) << text;
}

// A number that is no character is never written as if it were one.
TEST(Utf8, NoCharacterWritesNothingOrTheReplacement) {
  for (char32_t c : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}}) {
    char bytes[kMostUtf8Bytes];
    EXPECT_EQ(put_utf8(c, bytes), 0u) << static_cast<unsigned>(c);
    EXPECT_EQ(utf8_of(c), "\xef\xbf\xbd") << static_cast<unsigned>(c);
  }
}

// A bad step names the bytes that belong to no character, so that a
// reader reports each once and goes on at the next that may.
TEST(Utf8, StepsThroughBadBytes) {
  struct Case {
    std::string bytes;
    size_t length;
    bool valid, incomplete;
  };
  // Only a sequence cut by the end of the input is incomplete, since more bytes could finish it.
  // In EA 41 the step is 1, so the 'A' is read next; in F0 9F 98 41 it is 3. The literals are
  // split because a hex escape would take the 'A' as another digit.
  const Case cases[] = {
      {"\xea\xb0\x80", 3, true, false},
      {"\xea\xb0", 2, false, true},
      {"\xea"
       "A",
       1, false, false},
      {"\xc1\xbf", 1, false, false},
      {"\xe0\x9f\x80", 1, false, false},
      {"\xed\xa0\x80", 1, false, false},
      {"\xf0\x8f\xbf\xbf", 1, false, false},
      {"\xf4\x90\x80\x80", 1, false, false},
      {"\xf0\x9f\x98"
       "A",
       3, false, false},
      {"\xff", 1, false, false},
  };
  for (const Case& c : cases) {
    const Utf8Step step = next_utf8(c.bytes);
    EXPECT_EQ(step.length, c.length) << c.bytes;
    EXPECT_EQ(step.valid, c.valid) << c.bytes;
    EXPECT_EQ(step.incomplete, c.incomplete) << c.bytes;
  }
  EXPECT_FALSE(is_valid_utf8("ok\xea\xb0"));
  // Continuation bytes, the overlong leads up to 0xC1 and the leads from 0xF5 on have length 0.
  const std::pair<uint8_t, size_t> leads[] = {{0x7F, 1}, {0x80, 0}, {0xC1, 0}, {0xC2, 2},
                                              {0xEF, 3}, {0xF4, 4}, {0xF5, 0}, {0xFF, 0}};
  for (auto [lead, length] : leads) EXPECT_EQ(utf8_sequence_length(lead), length) << int{lead};
}

TEST(ModeNames, NameAndModeBothWays) {
  for (int16_t mode : {MODE_AN, MODE_TEXT, MODE_KW, MODE_KS, MODE_AUTO})
    EXPECT_EQ(mode_of_name(mode_name(mode)), mode) << mode;
  EXPECT_STREQ(mode_name(MODE_KW), "KW");
  EXPECT_EQ(mode_of_name("ks"), MODE_KS);
  EXPECT_EQ(mode_of_name("k"), std::nullopt);
  // A number that is no mode reads as AUTO, while an unknown name gives no mode at all.
  EXPECT_STREQ(mode_name(7), "AUTO");
}

}  // namespace
}  // namespace vokri
