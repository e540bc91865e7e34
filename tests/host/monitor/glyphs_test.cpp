#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>

#include "machine/host/monitor/monitor.h"
#include "machine/pc/pc.h"
#include "tests/support/painted_glyphs.h"
#include "text/reading.h"

namespace vokri {
namespace {

struct QuietHost : PcHost {
  PcKey wait_key() override { throw ProgramEnd{124}; }
  bool key_waiting() override { return false; }
};

struct Layout {
  const char* name;
  PcConfig config;
};

void PrintTo(const Layout& c, std::ostream* os) { *os << c.name; }

class Recognise : public ::testing::TestWithParam<Layout> {};

TEST_P(Recognise, FindsPaintedGlyphsAmongText) {
  QuietHost host;
  Pc pc(GetParam().config, host);
  const char text[] = "ab\x8a\xbf  cd  ef";
  for (const char* p = text; *p; ++p) pc.console_write(static_cast<uint8_t>(*p));
  auto font = font_with({{986, patterned(1)}, {987, patterned(2)}, {3336, patterned(3)}});
  GlyphRecogniser recogniser(*font);

  paint(pc, 6, 0, patterned(1));
  paint(pc, 10, 0, patterned(2));
  paint(pc, 12, 0, patterned(2));
  paint(pc, 3, 2, patterned(3));   // an odd column
  paint(pc, 20, 2, patterned(9));  // no glyph of the font

  auto glyphs = recogniser.recognise(pc);
  ASSERT_EQ(glyphs.size(), 4u);
  const std::string ga = "\xea\xb0\x80", gak = "\xea\xb0\x81", hanja = "\xe4\xbc\xbd";  // 가 각 伽
  auto expect = [&](size_t i, int row, int column, int slot, const std::string& character) {
    EXPECT_EQ(glyphs[i].row, row) << i;
    EXPECT_EQ(glyphs[i].column, column) << i;
    EXPECT_EQ(glyphs[i].slot, slot) << i;
    EXPECT_EQ(glyphs[i].character, character) << i;
  };
  expect(0, 0, 6, 986, ga);
  expect(1, 0, 10, 987, gak);
  expect(2, 0, 12, 987, gak);
  expect(3, 2, 3, 3336, hanja);
  SjisDecoder sjis;
  EXPECT_EQ(row_text(view_screen(console_screen(pc, sjis), glyphs), 0).substr(0, 18),
            "ab\xe6\xbc\xa2  " + ga + "  " + gak + gak);
}

INSTANTIATE_TEST_SUITE_P(
    Monitors, Recognise,
    ::testing::Values(Layout{"vga", {40, 5, 16, 0, 0, false}},
                      Layout{"vga_tall_cells_wide_pitch", {40, 5, 19, 44, 0, false}},
                      Layout{"vga_display_start", {40, 5, 16, 0, 32000, false}},
                      Layout{"vga_wrapping", {40, 5, 16, 0, 63000, false}},
                      Layout{"palmtop", {40, 5, 8, 0, 0, true}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Recognise, TheFirstSlotOfABitmapWinsAndBlanksNeverMatch) {
  QuietHost host;
  Pc pc({20, 3, 16, 0, 0, false}, host);
  auto font = font_with({{5, patterned(4)}, {9, patterned(4)}});
  GlyphRecogniser recogniser(*font);
  paint(pc, 0, 1, patterned(4));
  auto glyphs = recogniser.recognise(pc);
  ASSERT_EQ(glyphs.size(), 1u);
  EXPECT_EQ(glyphs[0].slot, 5);
  // Every other slot is blank, as are the unpainted cells: no match there.
  EXPECT_EQ(glyphs[0].row, 1);
}

// A truncated font reads every missing slot as the same block: it must not
// show as the character of the first of them.
TEST(Recognise, ABitmapOfSeveralCharactersShowsNone) {
  QuietHost host;
  Pc pc({20, 3, 16, 0, 0, false}, host);
  const std::string gak = "\xea\xb0\x81";  // 각
  struct Case {
    const char* what;
    CodeBlockTable table;
    std::string character;
  };
  CodeBlockTable different = builtin_code_block_table();  // slots 986, 987: 가, 각
  CodeBlockTable same{};
  same[0] = {0x8140, 0x8140};
  same[1] = {0x88A0, 0x88A0};  // slot 1: 각
  same[2] = {0x88A0, 0x88A0};  // slot 2: 각 again
  const Case cases[] = {{"different characters", different, ""}, {"one character", same, gak}};
  const int slots[][2] = {{986, 987}, {1, 2}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    auto font = font_with({{slots[i][0], patterned(4)}, {slots[i][1], patterned(4)}});
    font->code_block_table = cases[i].table;
    GlyphRecogniser recogniser(*font);
    paint(pc, 0, 1, patterned(4));
    auto glyphs = recogniser.recognise(pc);
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_EQ(glyphs[0].character, cases[i].character);
    SjisDecoder sjis;
    std::string shown = cases[i].character.empty() ? "\xef\xbf\xbd" : gak;  // over two cells
    EXPECT_EQ(row_text(view_screen(console_screen(pc, sjis), glyphs), 1).substr(0, shown.size()),
              shown);
  }
}

TEST(Recognise, OnlyDotsInColourFifteenCountOnVga) {
  QuietHost host;
  Pc pc({20, 3, 16, 0, 0, false}, host);
  auto font = font_with({{986, patterned(1)}});
  GlyphRecogniser recogniser(*font);
  paint(pc, 0, 0, patterned(1), 0x07);
  EXPECT_TRUE(recogniser.recognise(pc).empty());
  paint(pc, 0, 0, patterned(1), 0x0F);
  EXPECT_EQ(recogniser.recognise(pc).size(), 1u);
}

TEST(Recognise, NothingBeforeTheFontIsLoaded) {
  QuietHost host;
  Pc pc({20, 3, 16, 0, 0, false}, host);
  auto font = std::make_unique<FontRecords>();
  font->glyph_store[986] = patterned(1);
  GlyphRecogniser recogniser(*font);
  paint(pc, 0, 0, patterned(1));
  EXPECT_TRUE(recogniser.recognise(pc).empty());
  font->loaded = true;  // the index is built once the store is final
  EXPECT_EQ(recogniser.recognise(pc).size(), 1u);
}

// A cell line's dots as its eight pixels tell them: those in colour 15,
// or for a blank reverse-video cell the black ones.
uint8_t dots_of_pixels(const Pc& pc, int column, int y, bool reverse_video) {
  uint8_t dots = 0;
  for (int bit = 0; bit < 8; ++bit) {
    const uint8_t colour = pc.pixel(column * 8 + bit, y);
    if (reverse_video ? colour == 0 : colour == 15) dots |= static_cast<uint8_t>(0x80 >> bit);
  }
  return dots;
}

// The dots read sixteen cells through all their lines at a time, in place
// or copied where video memory wraps, against the pixels one by one, on
// random screens and random sets of cells.
TEST_P(Recognise, DotsReadAsThePixelsShowThem) {
  QuietHost host;
  Pc pc(GetParam().config, host);
  std::mt19937 random(5);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const int columns = pc.columns(), rows = pc.rows();
  DotScreen dots(pc);
  std::vector<uint8_t> inked(static_cast<size_t>(columns));
  auto write = [&](const char* text) {
    for (const char* p = text; *p; ++p) pc.console_write(static_cast<uint8_t>(*p));
  };
  for (int round = 0; round < 60; ++round) {
    // Now and then a cleared screen with a few blank cells of some
    // colour: groups of cells with one background or two among black.
    const bool sparse = pick(3) == 0;
    if (sparse)
      pc.bios_scroll_up(0, 0x07, 0, 0, static_cast<uint8_t>(rows - 1),
                        static_cast<uint8_t>(columns - 1));
    for (int i = 0; i < (sparse ? 2 : 6); ++i) {
      pc.bios_set_cursor(static_cast<uint8_t>(pick(rows)), static_cast<uint8_t>(pick(columns)));
      for (const char* text : {"ab ", "\x1b[47m  X \x1b[0m", "\x1b[30;47mq \x1b[0m"})
        if (!sparse && pick(2)) write(text);
      // Blank cells of any attribute.
      const auto top = static_cast<uint8_t>(pick(rows)), left = static_cast<uint8_t>(pick(columns));
      pc.bios_scroll_up(0, static_cast<uint8_t>(pick(256)), top, left, top,
                        static_cast<uint8_t>(std::min(columns - 1, left + pick(3))));
      // Some of them blank: cells of a colour with no pixels lit.
      paint(pc, pick(columns - 1), pick(rows), pick(4) ? patterned(pick(9)) : Glyph{},
            static_cast<uint8_t>(std::array{0x0F, 0x07, 0x00, 0x0C}[static_cast<size_t>(pick(4))]));
      pc.memory_write8(pc.config().palmtop ? 0xB800 : 0xA000,
                       static_cast<uint16_t>(pc.vram_start() + pick(0x10000)),
                       static_cast<uint8_t>(pick(256)));
    }
    for (int row = 0; row < rows; ++row) {
      std::vector<int> read;
      const bool all = pick(3) == 0;
      for (int column = 0; column < columns; ++column)
        if (all || pick(3) == 0) read.push_back(column);
      const DotScreen before = dots;
      dots.read_cells(pc, row, read, inked.data());
      // The cells not asked for keep their dots.
      for (int column = 0; column < columns; ++column) {
        if (std::find(read.begin(), read.end(), column) != read.end()) continue;
        for (int y = row * pc.cell_height(); y < (row + 1) * pc.cell_height(); ++y) {
          const auto at = static_cast<size_t>(y * columns + column);
          ASSERT_EQ(dots.bytes[at], before.bytes[at]) << "cell " << row << "," << column;
          ASSERT_EQ(dots.reverse_bytes[at], before.reverse_bytes[at])
              << "cell " << row << "," << column;
        }
      }
      for (int column : read) {
        const Cell& cell = pc.cell(row, column);
        const bool reversed = (cell.attribute & 0x70) != 0 && cell.byte == ' ';
        ASSERT_EQ(dots.reversed_cells[static_cast<size_t>(row * columns + column)], reversed);
        ASSERT_EQ(inked[static_cast<size_t>(column)], cell_inked(pc, row, column))
            << "round " << round << " cell " << row << "," << column;
        for (int y = row * pc.cell_height(); y < (row + 1) * pc.cell_height(); ++y) {
          const auto at = static_cast<size_t>(y * columns + column);
          ASSERT_EQ(dots.bytes[at], dots_of_pixels(pc, column, y, false))
              << "round " << round << " cell " << row << "," << column << " line " << y;
          // Held for reversed cells only.
          if (reversed) {
            ASSERT_EQ(dots.reverse_bytes[at], dots_of_pixels(pc, column, y, true))
                << "round " << round << " cell " << row << "," << column << " line " << y;
          }
        }
      }
    }
  }
}

// A glyph with only its left (low bytes) or right half.
Glyph half_of(const Glyph& glyph, uint16_t mask) {
  Glyph half{};
  for (size_t line = 0; line < half.size(); ++line)
    half[line] = static_cast<uint16_t>(glyph[line] & mask);
  return half;
}

// A row's pairs read from a PairRow against every pair read whole, on
// random dots: blank columns, the font's glyphs (some with a blank half) in
// plain and in reverse video at any line, blank reverse-video cells under
// one or both cells of a pair, and cells lower or higher than a pair.
TEST(Recognise, APairRowReadsAsEveryPairReadWhole) {
  Glyph first_line{}, last_line{};  // dots on one line only
  first_line[0] = 0x8001;
  last_line[15] = 0x0180;
  const Glyph glyphs[] = {
      patterned(1), patterned(2), half_of(patterned(3), 0x00FF), half_of(patterned(4), 0xFF00),
      first_line,   last_line};
  auto font = font_with({{986, glyphs[0]},
                         {987, glyphs[1]},
                         {988, glyphs[2]},
                         {989, glyphs[3]},
                         {990, glyphs[4]},
                         {991, glyphs[5]}});
  GlyphRecogniser recogniser(*font);
  std::mt19937 random(11);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  int found = 0;
  for (const auto& [columns, cell_height] :
       {std::pair{21, 8}, {24, 16}, {30, 19}, {80, 16}, {130, 8}}) {
    QuietHost host;
    Pc pc(PcConfig{columns, 6, cell_height, 0, 0, false}, host);
    for (int round = 0; round < 60; ++round) {
      DotScreen dots(pc);
      auto at = [&](std::vector<uint8_t>& set, int y, int column) -> uint8_t& {
        return set[static_cast<size_t>(y * columns + column)];
      };
      // A glyph's halves into `set` from line `top`, where `half` (bit 0
      // left, bit 1 right) says.
      auto put = [&](std::vector<uint8_t>& set, int column, int top, const Glyph& glyph, int half) {
        for (int line = 0; line < 16 && top + line < dots.height; ++line) {
          const uint16_t word = glyph[static_cast<size_t>(line)];
          if (half & 1) at(set, top + line, column) = static_cast<uint8_t>(word & 0xFF);
          if (half & 2) at(set, top + line, column + 1) = static_cast<uint8_t>(word >> 8);
        }
      };
      for (int column = 0; column < columns; ++column) {
        const int kind = pick(3);  // blank, sparse, random
        for (int y = 0; y < dots.height && kind > 0; ++y)
          if (kind == 2 || pick(9) == 0)
            at(dots.bytes, y, column) = static_cast<uint8_t>(pick(256));
      }
      auto some_top = [&] { return pick(pc.rows()) * cell_height + (pick(4) ? 0 : pick(16)); };
      for (int i = 0; i < 8; ++i)
        put(dots.bytes, pick(columns - 1), some_top(), glyphs[pick(6)], 3);
      dots.reverse_bytes = dots.bytes;
      for (int i = 0; i < 8; ++i) {
        const int row = pick(pc.rows()), column = pick(columns - 1), half = 1 + pick(3);
        // Elsewhere the reverse-video dots are the plain ones.
        for (int r = row; r < pc.rows() && r * cell_height < row * cell_height + 16; ++r)
          for (int cell = 0; cell < 2; ++cell)
            if (half >> cell & 1)
              dots.reversed_cells[static_cast<size_t>(r * columns + column + cell)] = 1;
        put(dots.reverse_bytes, column, row * cell_height, glyphs[pick(6)], half);
      }
      // Where no cell is reversed, reverse_bytes holds nothing to read.
      const std::vector<uint8_t> reverse_dots = dots.reverse_bytes;
      for (int y = 0; y < pc.rows() * cell_height; ++y)
        for (int column = 0; column < columns; ++column)
          if (!dots.reversed_cells[static_cast<size_t>(y / cell_height * columns + column)])
            at(dots.reverse_bytes, y, column) = static_cast<uint8_t>(pick(256));
      PairRow pairs;
      for (int row = 0; row < pc.rows(); ++row) {
        const int top = row * cell_height;
        dots.pair_row(top, pairs);
        for (int column = 0; column + 1 < columns; ++column) {
          Glyph reverse{};
          const auto width = static_cast<size_t>(columns), x = static_cast<size_t>(column);
          for (int line = 0; line < 16 && top + line < dots.height; ++line) {
            const auto y = static_cast<size_t>(top + line);
            reverse[static_cast<size_t>(line)] = static_cast<uint16_t>(
                reverse_dots[y * width + x] | reverse_dots[y * width + x + 1] << 8);
          }
          ASSERT_EQ(dots.reverse_pair_at(column, top), reverse) << row << "," << column;
          // Shown: dots in the plain pair, or under a reversed cell in the
          // reverse-video one.
          bool under_reversed = false;
          for (int r = pairs.first_row; r <= pairs.last_row; ++r)
            for (int cell = column; cell < column + 2; ++cell)
              under_reversed |= dots.reversed_cells[static_cast<size_t>(r * columns + cell)] != 0;
          ASSERT_EQ(!pairs.blank(column),
                    dots.pair_at(column, top) != Glyph{} || (under_reversed && reverse != Glyph{}))
              << row << "," << column;
          const int slot = recogniser.slot_at_reading_all(dots, column, top);
          ASSERT_EQ(recogniser.slot_at(dots, pairs, column), slot)
              << "cells of " << cell_height << " lines, round " << round << " at " << row << ","
              << column;
          found += slot >= 0;
        }
      }
    }
  }
  EXPECT_GT(found, 100);
}

// The hashed index against a walk of the store, on fonts whose glyphs come
// from a small set (so that many share a bitmap, in any order of slots)
// with blank slots among them, and on bitmaps one dot off a glyph.
TEST(Recognise, TheIndexFindsWhatAWalkOfTheStoreFinds) {
  std::mt19937 random(17);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int round = 0; round < 6; ++round) {
    auto font = std::make_unique<FontRecords>();
    font->loaded = true;
    const int kinds = 1 + pick(round < 3 ? 40 : 3000);
    for (Glyph& glyph : font->glyph_store) {
      const int kind = pick(kinds + 2);
      glyph = kind < kinds ? patterned(kind) : Glyph{};
    }
    const GlyphStore& store = font->glyph_store;
    GlyphIndex index(store);
    auto walk = [&](const Glyph& bitmap, int from) {
      if (bitmap == Glyph{}) return -1;
      for (int slot = from; slot < kGlyphSlots; ++slot)
        if (store[static_cast<size_t>(slot)] == bitmap) return slot;
      return -1;
    };
    for (int i = 0; i < 300; ++i) {
      const int slot = pick(kGlyphSlots);
      const Glyph& glyph = store[static_cast<size_t>(slot)];
      const int first = walk(glyph, 0);
      ASSERT_EQ(index.find(glyph), first) << round << " " << slot;
      if (first >= 0) {
        for (int s = first, next; s >= 0; s = next) {
          next = index.next_with_same_bitmap(s);
          ASSERT_EQ(next, walk(glyph, s + 1)) << round << " " << s;
        }
      }
      Glyph off = glyph;
      off[static_cast<size_t>(pick(16))] ^= static_cast<uint16_t>(1 << pick(16));
      ASSERT_EQ(index.find(off), walk(off, 0)) << round << " " << slot;
    }
  }
}

TEST(SlotCharacter, BuiltInTableGivesKsC5601) {
  auto font = std::make_unique<FontRecords>();
  struct Case {
    int slot;
    std::string character;
  };
  const Case cases[] = {
      {0, "\xe3\x80\x80"},     // A1A1 ideographic space
      {62, "\xe2\x97\x86"},    // 817E: A1DF, row 1 cell 63
      {986, "\xea\xb0\x80"},   // 가
      {3335, "\xed\x9e\x9d"},  // 힝, the last syllable
      {3336, "\xe4\xbc\xbd"},  // 伽
      {8223, "\xe8\xa9\xb0"},  // 詰, FDFE
      {8224, ""},              // outside the store
      {-1, ""},
  };
  KsDecoder ks;
  for (const Case& c : cases) EXPECT_EQ(slot_character(*font, c.slot, ks), c.character) << c.slot;
}

TEST(SlotCharacter, FollowsTheFontsOwnTable) {
  auto font = std::make_unique<FontRecords>();
  font->code_block_table = {};
  font->code_block_table[0] = {0x8250, 0x8240};  // end below start: no code, 65521 slots
  KsDecoder ks;
  EXPECT_EQ(slot_character(*font, 0, ks), "");
  font->code_block_table[0] = {0x88A0, 0x88A1};  // 각 간
  font->code_block_table[1] = {0x8140, 0x8140};
  font->code_block_table[2] = {0xF040, 0xF041};  // no KS C 5601 row
  font->code_block_table[3] = {0x817F, 0x817F};  // no cell
  const std::string expected[] = {"\xea\xb0\x81", "\xea\xb0\x84", "\xe3\x80\x80", "", "", "", ""};
  for (int slot = 0; slot < 7; ++slot)
    EXPECT_EQ(slot_character(*font, slot, ks), expected[slot]) << slot;
}

// Blocks that overlap, run past 16 bits of slots or hold no code: the
// recogniser's slot table must read each slot as the walk does.
TEST(SlotCharacter, TheRecognisersCharacterIsTheWalks) {
  auto font = std::make_unique<FontRecords>();
  font->loaded = true;
  for (int slot = 0; slot < kGlyphSlots; ++slot) {
    Glyph& glyph = font->glyph_store[static_cast<size_t>(slot)];
    glyph.fill(0);
    glyph[0] = static_cast<uint16_t>(slot + 1);
  }
  std::mt19937 random(11);
  KsDecoder ks;
  for (int t = 0; t < 4; ++t) {
    font->code_block_table = {};
    const size_t blocks = 1 + random() % 40;
    for (size_t k = 0; k < blocks; ++k) {
      const auto start = static_cast<uint16_t>(0x8140 + random() % 0x7C00);
      font->code_block_table[k] = {start, static_cast<uint16_t>(start + random() % 1200 - 100)};
    }
    if (t == 3) font->code_block_table[0] = {0x8000, 0x7FFE};  // no code, 65535 slots
    GlyphRecogniser recogniser(*font);
    for (int slot = 0; slot < kGlyphSlots; ++slot) {
      ASSERT_EQ(recogniser.slot_of(font->glyph_store[static_cast<size_t>(slot)]), slot);
      const std::string walked = slot_character(*font, slot, ks);
      ASSERT_EQ(recogniser.character(slot), walked) << t << " " << slot;
      ASSERT_EQ(recogniser.character(slot).code_point(), code_point_of_utf8(walked)) << slot;
    }
  }
}

TEST(SjisFormToKs, UndoesTheConversionOfEveryRowAndCell) {
  for (uint16_t lead = 0xA1; lead <= 0xFE; ++lead)
    for (uint16_t trail = 0xA1; trail <= 0xFE; ++trail)
      ASSERT_EQ(sjis_form_to_ks(character_code(MODE_KS, static_cast<uint8_t>(lead),
                                               static_cast<uint8_t>(trail))),
                lead << 8 | trail)
          << lead << " " << trail;
  for (uint16_t code : {0x817F, 0x81FD, 0x813F, 0xA0A0, 0xF040, 0x8040, 0x0041, 0xFFFF})
    EXPECT_EQ(sjis_form_to_ks(code), 0) << code;
}

}  // namespace
}  // namespace vokri
