#include "machine/host/terminal/frame.h"

#include <gtest/gtest.h>

#include <clocale>
#include <random>
#include <string>
#include <vector>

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

// A row of the frame cell by cell, as the rules say: a blank that shows
// pixels and no glyph is a placeholder, a pair shows its character over
// both cells, a character put over half of another breaks it, and glyphs
// go over all of it.
void plain_frame_row(const Screen& console, int row, const std::vector<RecognisedGlyph>& glyphs,
                     const std::vector<uint8_t>& inked, Screen& frame) {
  const int columns = frame.columns;
  for (int column = 0; column < columns; ++column) frame.at(row, column) = ScreenCell{};
  std::vector<bool> covered(static_cast<size_t>(columns));
  for (const RecognisedGlyph& glyph : glyphs)
    if (glyph.column + 1 < columns) covered[glyph.column] = covered[glyph.column + 1] = true;
  for (int column = 0; column < columns;) {
    const ScreenCell& cell = console.at(row, column);
    if (cell.character == U' ' && !covered[column] && inked[row * columns + column]) {
      frame.at(row, column) = {kPlaceholder, cell.attribute};
      ++column;
      continue;
    }
    frame.at(row, column).attribute = cell.attribute;
    const bool pair =
        column + 1 < columns && console.at(row, column + 1).character == kContinuation;
    if (!pair) {
      if (cell.character != U' ')
        put_character(frame, row, column, cell.character, terminal_width(cell.character));
      else
        frame.at(row, column).attribute = (cell.attribute & 0x70) | 0x07;
      ++column;
      continue;
    }
    frame.at(row, column + 1).attribute = console.at(row, column + 1).attribute;
    const int width = cell.character == kPlaceholder ? -1 : terminal_width(cell.character);
    if (width == 1 || width == 2) {
      put_character(frame, row, column, cell.character, width);
    } else {
      frame.at(row, column).character = frame.at(row, column + 1).character = kPlaceholder;
    }
    column += 2;
  }
  for (const RecognisedGlyph& glyph : glyphs) {
    if (glyph.column + 1 >= columns) continue;
    for (int column : {glyph.column, glyph.column + 1}) {
      uint8_t& attribute = frame.at(row, column).attribute;
      if ((attribute & 0x70) != 0) attribute &= 0x70;
    }
    auto c = glyph.character.code_point();
    if (c && terminal_width(*c) == 2) {
      put_character(frame, row, glyph.column, *c, 2);
    } else {
      put_character(frame, row, glyph.column, kPlaceholder, 1);
      put_character(frame, row, glyph.column + 1, kPlaceholder, 1);
    }
  }
}

TEST_F(TerminalFrame, RowsAreTheRowsBuiltCellByCell) {
  std::mt19937 random(9);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  // Letters, blanks, a control byte, a NUL, wide and narrow characters
  // alone in a cell or over a pair, a placeholder; and rows of letters and
  // blanks alone, or nearly, under many glyphs (a page of Hangul), which
  // take the quicker way.
  const char32_t characters[] = {U'a',      U' ',      U' ',         U'~',      U'\x01', U'\0',
                                 U'\u3042', U'\u00E9', kPlaceholder, U'\uD55C', U'\x7F'};
  const uint8_t attributes[] = {0x07, 0x70, 0x1F, 0x0A};
  const std::string glyph_texts[] = {"\xED\x95\x9C", "a", ""};
  for (const int columns : {9, 80, 300}) {
    Screen console(3, columns), fast(3, columns), plain(3, columns);
    std::vector<uint8_t> inked(static_cast<size_t>(3 * columns));
    CharacterWidths widths;
    for (int step = 0; step < 300; ++step) {
      const int row = pick(3);
      const bool plain_row = pick(2) == 0;
      for (int column = 0; column < columns; ++column) {
        const int kind = plain_row ? (pick(200) == 0 ? pick(11) : pick(4)) : pick(11);
        console.at(row, column) = {characters[kind], attributes[pick(4)]};
        if (column > 0 && pick(plain_row ? 60 : 4) == 0)
          console.at(row, column).character = kContinuation;
        inked[static_cast<size_t>(row * columns + column)] = pick(3) == 0;
      }
      std::vector<RecognisedGlyph> glyphs;
      for (int n = plain_row ? pick(columns / 2) : pick(4); n > 0; --n) {
        RecognisedGlyph glyph;
        glyph.row = row;
        glyph.column = pick(columns);
        glyph.character = Utf8Character(glyph_texts[pick(3)]);
        glyphs.push_back(glyph);
      }
      terminal_frame_row(console, row, glyphs, inked, widths, fast);
      plain_frame_row(console, row, glyphs, inked, plain);
      ASSERT_EQ(fast, plain) << "step " << step << ", " << columns << " columns";
    }
  }
}

}  // namespace
}  // namespace vokri
