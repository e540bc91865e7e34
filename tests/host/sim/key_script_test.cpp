/*
 * Runs parse_key_script on short scripts and checks the KeyStep values that come back. A word
 * gives one step, except that a type: word gives one for each character of its text. A table pins
 * down single words field by field, and the tests after it cover separators, typed text and
 * refusal by KeyScriptError. One bad word refuses the whole script, so a caller gets no partial
 * list.
 */
#include "machine/host/sim/key_script.h"

#include <gtest/gtest.h>

namespace vokri {
namespace {

// Every field is compared, so a row also states what must stay 0: a key has count 0, and a
// directive has character and scan 0.
struct WordCase {
  const char* word;
  KeyStep::Kind kind;
  uint8_t character;
  uint8_t scan;
  int count;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WordCase. Failures then show the word instead of the raw bytes of the struct.
void PrintTo(const WordCase& c, std::ostream* os) { *os << c.word; }

class KeyScriptWord : public ::testing::TestWithParam<WordCase> {};

TEST_P(KeyScriptWord, ReadsAsThePcKeyOrDirective) {
  const WordCase& c = GetParam();
  auto steps = parse_key_script(c.word);
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].kind, c.kind);
  EXPECT_EQ(steps[0].key.character, c.character);
  EXPECT_EQ(steps[0].key.scan, c.scan);
  EXPECT_EQ(steps[0].count, c.count);
}

// Key names ignore case, as pgdn shows, but a single letter keeps its own: t and T are different
// characters. One hex byte is a character with scan 0, while a pair is character then scan, so
// 0x00:0x3C reads as the same key as F2.
INSTANTIATE_TEST_SUITE_P(
    Words, KeyScriptWord,
    ::testing::Values(
        WordCase{"Esc", KeyStep::KEY, 0x1B, 0, 0}, WordCase{"Enter", KeyStep::KEY, 0x0D, 0, 0},
        WordCase{"Tab", KeyStep::KEY, 0x09, 0, 0}, WordCase{"Space", KeyStep::KEY, 0x20, 0, 0},
        WordCase{"F1", KeyStep::KEY, 0, 0x3B, 0}, WordCase{"F2", KeyStep::KEY, 0, 0x3C, 0},
        WordCase{"F9", KeyStep::KEY, 0, 0x43, 0}, WordCase{"F10", KeyStep::KEY, 0, 0x44, 0},
        WordCase{"Home", KeyStep::KEY, 0, 0x47, 0}, WordCase{"Up", KeyStep::KEY, 0, 0x48, 0},
        WordCase{"PgUp", KeyStep::KEY, 0, 0x49, 0}, WordCase{"Left", KeyStep::KEY, 0, 0x4B, 0},
        WordCase{"Right", KeyStep::KEY, 0, 0x4D, 0}, WordCase{"End", KeyStep::KEY, 0, 0x4F, 0},
        WordCase{"Down", KeyStep::KEY, 0, 0x50, 0}, WordCase{"PgDn", KeyStep::KEY, 0, 0x51, 0},
        WordCase{"Ins", KeyStep::KEY, 0, 0x52, 0}, WordCase{"Del", KeyStep::KEY, 0, 0x53, 0},
        WordCase{"pgdn", KeyStep::KEY, 0, 0x51, 0}, WordCase{"t", KeyStep::KEY, 't', 0, 0},
        WordCase{"T", KeyStep::KEY, 'T', 0, 0}, WordCase{":", KeyStep::KEY, ':', 0, 0},
        WordCase{"0x03", KeyStep::KEY, 0x03, 0, 0}, WordCase{"0xfe", KeyStep::KEY, 0xFE, 0, 0},
        WordCase{"0x00:0x3C", KeyStep::KEY, 0, 0x3C, 0},
        WordCase{"shift:3", KeyStep::SHIFT, 0, 0, 3}, WordCase{"shift:0", KeyStep::SHIFT, 0, 0, 0},
        WordCase{"after:12", KeyStep::AFTER, 0, 0, 12}, WordCase{"snap", KeyStep::SNAP, 0, 0, 0}));

TEST(KeyScript, SplitsOnSpacesCommasAndLineBreaks) {
  auto steps = parse_key_script("  snap,Down,, PgDn\n\tEsc ");
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].kind, KeyStep::SNAP);
  EXPECT_EQ(steps[1].key.scan, 0x50);
  EXPECT_EQ(steps[2].key.scan, 0x51);
  EXPECT_EQ(steps[3].key.character, 0x1B);
  EXPECT_TRUE(parse_key_script("").empty());
  EXPECT_TRUE(parse_key_script(" , ").empty());
}

TEST(KeyScript, RefusesWordsItCannotRead) {
  // A pair with both halves nonzero, 0x41:0x3B, is refused although 0x00:0x3C is accepted. 0x100
  // and 0x1FF do not fit in a byte. The last entry is one whole Hangul character, which is refused
  // as a bare word.
  for (const char* script :
       {"F11", "Esc Bogus", "0x", "0x100", "0xg1", "0x41:0x3B", "0x00:", "0x00:0x1FF",
        "shift:", "shift:-1", "shift:x", "after:1.5", "ab", "\xea\xb0\x80"}) {
    EXPECT_THROW(parse_key_script(script), KeyScriptError) << script;
  }
}

TEST(KeyScript, TypeGivesAKeyACharacter) {
  auto steps = parse_key_script("type:a\xea\xb0\x90\xe6\x97\xa5 Enter");
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].key.character, 'a');
  EXPECT_EQ(steps[0].key.text, U'a');
  // Beyond ASCII the PC key is character 0, scan 0, the character beside it.
  EXPECT_EQ(steps[1].key.character, 0);
  EXPECT_EQ(steps[1].key.scan, 0);
  EXPECT_EQ(steps[1].key.text, U'감');
  EXPECT_EQ(steps[2].key.text, U'日');
  EXPECT_EQ(steps[3].key.character, 0x0D);
  // Nothing to type, a three-byte sequence cut after two bytes, and a byte that cannot occur in
  // UTF-8.
  for (const char* script : {"type:", "type:\xea\xb0", "type:\xff"})
    EXPECT_THROW(parse_key_script(script), KeyScriptError) << script;
}

TEST(KeyScript, NamesTheWordItRefuses) {
  try {
    parse_key_script("Esc Bogus");
    FAIL();
  } catch (const KeyScriptError& error) {
    EXPECT_NE(std::string(error.what()).find("\"Bogus\""), std::string::npos);
  }
}

}  // namespace
}  // namespace vokri
