#include "machine/host/terminal/frame.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace vokri {
namespace {

struct QuietHost : PcHost {
  PcKey wait_key() override { return {}; }
  bool key_waiting() override { return false; }
};

class TerminalFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    old_locale_ = std::setlocale(LC_ALL, nullptr);
    ASSERT_TRUE(std::setlocale(LC_ALL, "C.UTF-8"));
  }
  void TearDown() override { std::setlocale(LC_ALL, old_locale_.c_str()); }

  void write(const std::string& bytes) {
    for (char c : bytes) pc_.console_write(static_cast<uint8_t>(c));
  }
  Screen frame(const std::vector<RecognisedGlyph>& glyphs = {}) {
    return terminal_frame(pc_, console_screen(pc_, sjis_), glyphs);
  }

  std::string old_locale_;
  QuietHost host_;
  Pc pc_{PcConfig{16, 4, 16, 0, 0, false}, host_};
  SjisDecoder sjis_;
};

TEST_F(TerminalFrame, ConsoleTextInTheTerminalsCharacters) {
  pc_.console_clear();
  // A letter, a kanji, a half-width katakana, black on white, a control byte
  // and a NUL the console keeps in a cell, a pair the terminal shows
  // narrow, and a pair of no character.
  write("A\x8a\xbf\xb1\x1b[47m\x1b[30mX\x1b[0m\x01");
  write(std::string("\0\x81\x98\x85\x40", 5));
  Screen f = frame();
  EXPECT_EQ(f.at(0, 0), (ScreenCell{U'A', 0x07}));
  EXPECT_EQ(f.at(0, 1).character, U'\u6F22');
  EXPECT_EQ(f.at(0, 2).character, kContinuation);
  EXPECT_EQ(f.at(0, 3).character, U'\uFF71');
  EXPECT_EQ(f.at(0, 4), (ScreenCell{U'X', 0x70}));
  EXPECT_EQ(f.at(0, 5).character, kPlaceholder);
  EXPECT_EQ(f.at(0, 6).character, kPlaceholder);
  EXPECT_EQ(f.at(0, 7).character, U'\u00A7');
  EXPECT_EQ(f.at(0, 8).character, U' ');
  EXPECT_EQ(f.at(0, 9).character, kPlaceholder);
  EXPECT_EQ(f.at(0, 10).character, kPlaceholder);
  EXPECT_EQ(f.at(1, 0), ScreenCell{});
}

TEST_F(TerminalFrame, GlyphsAsCharactersAndUnknownPixelsAsPlaceholders) {
  pc_.console_clear();
  // Something painted over cells 4 and 5 of row 1 that is no glyph, and a
  // recognised glyph over cells 0 and 1 of row 2.
  for (int y = 16; y < 32; ++y) {
    pc_.memory_write8(0xA000, static_cast<uint16_t>(y * 16 + 4), 0x81);
    pc_.memory_write8(0xA000, static_cast<uint16_t>(y * 16 + 5), 0x18);
  }
  RecognisedGlyph glyph;
  glyph.row = 2;
  glyph.column = 0;
  glyph.character = "\xed\x95\x9c";  // 한
  Screen f = frame({glyph});
  EXPECT_EQ(f.at(1, 3).character, U' ');
  EXPECT_EQ(f.at(1, 4).character, kPlaceholder);
  EXPECT_EQ(f.at(1, 5).character, kPlaceholder);
  EXPECT_EQ(f.at(1, 6).character, U' ');
  EXPECT_EQ(f.at(2, 0).character, U'\uD55C');
  EXPECT_EQ(f.at(2, 1).character, kContinuation);

  // A glyph without a character of its own still shows that it is there.
  glyph.character.clear();
  f = frame({glyph});
  EXPECT_EQ(f.at(2, 0).character, kPlaceholder);
  EXPECT_EQ(f.at(2, 1).character, kPlaceholder);
}

TEST_F(TerminalFrame, NothingTheLocaleCantShow) {
  ASSERT_TRUE(std::setlocale(LC_ALL, "C"));
  pc_.console_clear();
  write("a\x8a\xbf");
  Screen f = frame();
  EXPECT_EQ(f.at(0, 0).character, U'a');
  EXPECT_EQ(f.at(0, 1).character, kPlaceholder);
  EXPECT_EQ(f.at(0, 2).character, kPlaceholder);
}

}  // namespace
}  // namespace vokri
