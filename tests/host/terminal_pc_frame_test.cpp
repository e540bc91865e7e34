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

class TerminalPcFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    old_locale_ = std::setlocale(LC_ALL, nullptr);
    ASSERT_TRUE(std::setlocale(LC_ALL, "C.UTF-8"));
  }
  void TearDown() override { std::setlocale(LC_ALL, old_locale_.c_str()); }

  void write(const std::string& bytes) {
    for (char c : bytes) pc_.console_write(static_cast<uint8_t>(c));
  }
  TerminalFrame frame(const std::vector<RecognisedGlyph>& glyphs = {}) {
    return frame_from_pc(pc_, glyphs, sjis_, utf8_);
  }

  std::string old_locale_;
  QuietHost host_;
  Pc pc_{PcConfig{16, 4, 16, 0, 0, false}, host_};
  SjisDecoder sjis_;
  CharsetDecoder utf8_{"UTF-8"};
};

TEST_F(TerminalPcFrame, ConsoleTextInTheTerminalsCharacters) {
  pc_.console_clear();
  // A letter, a kanji, a half-width katakana, black on white, a control byte
  // the console keeps in a cell.
  write("A\x8a\xbf\xb1\x1b[47m\x1b[30mX\x1b[0m\x01");
  TerminalFrame f = frame();
  EXPECT_EQ(f.at(0, 0), (FrameCell{U'A', 0x07}));
  EXPECT_EQ(f.at(0, 1).character, U'\u6F22');
  EXPECT_EQ(f.at(0, 2).character, kContinuation);
  EXPECT_EQ(f.at(0, 3).character, U'\uFF71');
  EXPECT_EQ(f.at(0, 4), (FrameCell{U'X', 0x70}));
  EXPECT_EQ(f.at(0, 5).character, kPlaceholder);
  EXPECT_EQ(f.at(1, 0), FrameCell{});
}

TEST_F(TerminalPcFrame, GlyphsAsCharactersAndUnknownPixelsAsPlaceholders) {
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
  TerminalFrame f = frame({glyph});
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

TEST_F(TerminalPcFrame, NothingTheLocaleCantShow) {
  ASSERT_TRUE(std::setlocale(LC_ALL, "C"));
  pc_.console_clear();
  write("a\x8a\xbf");
  TerminalFrame f = frame();
  EXPECT_EQ(f.at(0, 0).character, U'a');
  EXPECT_EQ(f.at(0, 1).character, kPlaceholder);
  EXPECT_EQ(f.at(0, 2).character, kPlaceholder);
}

}  // namespace
}  // namespace vokri
