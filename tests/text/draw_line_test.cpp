/*
 * Draws single lines with draw_line and checks where the output lands: the console bytes, the
 * glyph slots that the monitor reads back, the printer bytes and the hangul_on state left behind.
 * Each test sets the mode, style, tab width or printer before it draws, since these settle how the
 * line is composed. The marker and tab rules stand in tables of cases, and one test draws random
 * lines on two systems and demands equal results.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "control/system.h"
#include "tests/support/pc_system.h"

namespace vokri::testing {
namespace {

struct Painted {
  int column, row, slot;
  bool operator==(const Painted&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Painted& p) {
  return os << "(" << p.column << "," << p.row << " slot " << p.slot << ")";
}

// 80 x 25 VGA and a font whose every glyph tells its slot; what a line
// puts on the screen is read back from the monitor.
class DrawLineTest : public ::testing::Test {
 protected:
  DrawLineTest() {
    pc_system.use_numbered_font();
    set_marker_style(*system, 0);
  }

  // The console bytes that composing the line wrote.
  std::string draw(const std::string& line, int16_t row = 1) {
    draw_line(*system, row, line);
    return pc_system.host.console;
  }

  std::vector<Painted> painted() const {
    std::vector<Painted> out;
    for (const RecognisedGlyph& g : pc_system.glyphs()) out.push_back({g.column, g.row, g.slot});
    return out;
  }

  void mode(int16_t m) { system->settings.text_mode = m; }

  // Declared first: the pointer and the reference below are initialised from it, and members are
  // built in the order of declaration.
  PcSystem pc_system;
  System* system = pc_system.system.get();
  std::string& printed = pc_system.host.printer;
};

constexpr const char* kGlyph = "  ";  // the console moves over the glyph's two cells

TEST_F(DrawLineTest, MarkersAreHiddenAndHangulBetweenThemPainted) {
  mode(MODE_AN);
  // The markers and the line feed leave no bytes. The first pair starts at column 2 and takes two
  // cells, so the second starts at column 4 and "cd" at column 6.
  EXPECT_EQ(draw("ab[:\x88\x9f\x88\xa0:]cd\n"), std::string("ab") + kGlyph + kGlyph + "cd");
  EXPECT_EQ(painted(), (std::vector<Painted>{{2, 1, 986}, {4, 1, 987}}));
  EXPECT_EQ(pc_system.text(1), "ab    cd");
  EXPECT_EQ(system->text.hangul_on, 0);
}

TEST_F(DrawLineTest, LineBeginsAtColumnZeroOfItsRow) {
  mode(MODE_AN);
  pc_system.pc.bios_set_cursor(10, 40);
  draw("ab", 5);
  EXPECT_EQ(pc_system.text(5), "ab");
  EXPECT_EQ(pc_system.text(10), "");
}

struct MarkerCase {
  const char* name;
  int16_t mode;
  int16_t style;
  int16_t hangul_before;
  std::string line;
  std::string console;
  int16_t hangul_after;
};

void PrintTo(const MarkerCase& c, std::ostream* os) { *os << c.name; }

class MarkerTest : public DrawLineTest, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(MarkerTest, ComposesTheLine) {
  const MarkerCase& c = GetParam();
  mode(c.mode);
  set_marker_style(*system, c.style);
  system->text.hangul_on = c.hangul_before;
  EXPECT_EQ(draw(c.line), c.console);
  EXPECT_EQ(system->text.hangul_on, c.hangul_after);
}

const std::string G = kGlyph;

// In AlternateOnMarker, 81 6D and a colon switch painting on, 88 9F becomes one glyph, a colon and
// 81 6E switch it off, and the second 88 9F goes to the console as two bytes. MODE_KW paints its
// pair although hangul_on is 0, and leaves it at 0. A lead that ends the line gets a zero trail,
// so "a" and 88 come out as three bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkerTest,
    ::testing::Values(
        MarkerCase{"OnMarkerWhileOnIsText", MODE_AN, 0, 1, "[:\x88\x9f", "[:" + G, 1},
        MarkerCase{"OffMarkerWhileOffIsHidden", MODE_AN, 0, 0, "x:]y", "xy", 0},
        MarkerCase{"AlternateOnMarker", MODE_AN, 0, 0, "\x81\x6d:\x88\x9f:\x81\x6e\x88\x9f",
                   G + "\x88\x9f", 0},
        MarkerCase{"LoneFullWidthBracketInStyle1", MODE_AN, 1, 0, "\x81\x6d\x88\x9f]", G, 0},
        MarkerCase{"BracesInStyle2", MODE_AN, 2, 0, "{\x88\x9f}[:", G + "[:", 0},
        MarkerCase{"StateCarriesIntoTheLine", MODE_AN, 0, 1, "\x88\x9f\n", G, 1},
        MarkerCase{"KanjiWhileOffGoesToTheConsole", MODE_AN, 0, 0, "\x88\x9f", "\x88\x9f", 0},
        MarkerCase{"OnlyALineFeed", MODE_AN, 0, 1, "\n", "", 1},
        MarkerCase{"TextModeShowsMarkersAndPaintsNothing", MODE_TEXT, 0, 1, "[:\x88\x9f:]",
                   "[:\x88\x9f:]", 1},
        MarkerCase{"KwModeShowsMarkersAndPaintsEveryPair", MODE_KW, 0, 0, "[:\x88\x9f:]",
                   "[:" + G + ":]", 0},
        MarkerCase{"KsSingleBytesAreText", MODE_KS, 0, 0, "a\xa0\xff\x80z", "a\xa0\xff\x80z", 0},
        MarkerCase{"LeadWithLineFeedTrail", MODE_TEXT, 0, 0, "a\x88\n", "a\x88\n", 0},
        MarkerCase{"LeadWithTerminatorTrail", MODE_TEXT, 0, 0, "a\x88", std::string("a\x88\0", 3),
                   0},
        MarkerCase{"GlyphWithTerminatorTrail", MODE_KW, 0, 0, "a\x88", "a" + G, 0}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(DrawLineTest, KsPairsAreConvertedAndOnlyTheLeadDecides) {
  mode(MODE_KS);
  // The trail 41 lies outside the A1 to FE of an EUC pair, yet B1 41 still becomes a glyph, slot
  // 1052: a valid lead is enough.
  EXPECT_EQ(draw("\xb0\xa1\xb1\x41", 5), G + G);
  EXPECT_EQ(painted(), (std::vector<Painted>{{0, 5, 986}, {2, 5, 1052}}));
}

TEST_F(DrawLineTest, RowStopsAtItsEndAndAZeroIsACharacter) {
  mode(MODE_KW);
  // The explicit length 6 keeps the zero in the string. The view ends after four bytes, so 88 00
  // and 88 9F are painted and the third pair is not.
  std::string text("\x88\0\x88\x9f\x88\x9f", 6);
  draw_line(*system, 1, std::string_view(text).substr(0, 4));
  EXPECT_EQ(painted().size(), 2u);
}

TEST_F(DrawLineTest, AZeroGoesToTheConsoleAndTheRowGoesOn) {
  mode(MODE_TEXT);
  EXPECT_EQ(draw(std::string("a\0b\n", 4)), std::string("a\0b", 3));
}

// A line with nothing marked goes its plain bytes' short way; marked
// somewhere it never reaches, the same line goes character by character.
TEST(DrawLine, PlainBytesAsCharacterByCharacter) {
  // Raw generator output is fixed by the standard, unlike that of its distributions, so seed 23
  // gives the same lines everywhere.
  std::mt19937 random(23);
  const std::string pieces[] = {
      "a",      "Hello ",   " ",        "\t",   "[:",   ":]", "\x88\x9f",
      "\x88",   "\xb0\xa1", "\x81\x40", "\x7f", "\xff", "\n", std::string(1, '\0'),
      "\x1b[7m"};
  for (int16_t mode : {MODE_TEXT, MODE_AN, MODE_KW, MODE_KS}) {
    for (int trial = 0; trial < 60; ++trial) {
      std::string line;
      for (int n = static_cast<int>(random() % 40); n > 0; --n)
        line += pieces[random() % std::size(pieces)];
      PcSystem plain, each;
      for (PcSystem* s : {&plain, &each}) {
        s->use_numbered_font();
        set_marker_style(*s->system, 0);
        s->system->settings.text_mode = mode;
      }
      set_highlights(*each.system, {ByteSpan{SIZE_MAX - 1, SIZE_MAX}});
      draw_line(*plain.system, 3, line);
      draw_line(*each.system, 3, line);
      ASSERT_EQ(plain.host.console, each.host.console)
          << mode << " " << ::testing::PrintToString(line);
      ASSERT_EQ(plain.text(3), each.text(3));
      ASSERT_EQ(plain.glyphs().size(), each.glyphs().size());
      ASSERT_EQ(plain.system->text.hangul_on, each.system->text.hangul_on);
    }
  }
}

struct TabCase {
  int16_t tab_width;
  std::string line;
  std::string console;
};

void PrintTo(const TabCase& c, std::ostream* os) {
  *os << "width " << c.tab_width << ", " << c.line.size() << " bytes";
}

class TabTest : public DrawLineTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabTest, ExpandsToTheNextStop) {
  mode(MODE_AN);
  system->settings.tab_width = GetParam().tab_width;
  EXPECT_EQ(draw(GetParam().line), GetParam().console);
}

std::string spaces(int n) { return std::string(static_cast<size_t>(n), ' '); }

// From column 3 a tab of width 8 writes five spaces, to column 8; from column 8 it writes eight,
// not none. At width 3 a tab at column 78 aims for 81 and is cut after two spaces, which leaves no
// column for the x. The magnitude of -32768 is 32768, one more than int16_t holds.
INSTANTIATE_TEST_SUITE_P(
    Cases, TabTest,
    ::testing::Values(TabCase{8, "abc\tx", "abc" + spaces(5) + "x"},
                      TabCase{8, "12345678\tx", "12345678" + spaces(8) + "x"},
                      TabCase{8, "\t\tx", spaces(16) + "x"},
                      // The spaces stop at the last column; then the row ends.
                      TabCase{3, std::string(78, 'a') + "\tx", std::string(78, 'a') + spaces(2)},
                      TabCase{100, "a\tx", "a" + spaces(79)},
                      // A negative width acts by its magnitude.
                      TabCase{-4, "a\tb\tc", "a" + spaces(3) + "b" + spaces(3) + "c"},
                      TabCase{-32768, "\tx", spaces(80)}));

TEST_F(DrawLineTest, HangulAtTheLastColumnShowsNothingAndEndsTheLine) {
  mode(MODE_KW);
  std::string a79(79, 'a');
  // The glyph needs two columns and only column 79 is left. The b is a literal of its own because
  // a hex escape takes in every hex digit that follows it.
  EXPECT_EQ(draw(a79 + "\x88\x9f" + "b"), a79);
  EXPECT_TRUE(painted().empty());
}

TEST_F(DrawLineTest, HangulAtTheLastButOneColumnIsPaintedInFull) {
  mode(MODE_KW);
  std::string a78(78, 'a');
  EXPECT_EQ(draw(a78 + "\x88\x9f" + "b"), a78 + G);
  EXPECT_EQ(painted(), (std::vector<Painted>{{78, 1, 986}}));
}

TEST_F(DrawLineTest, KanjiAtTheLastColumnSendsOnlyItsLeadToTheConsole) {
  mode(MODE_TEXT);
  std::string a79(79, 'a');
  // Unlike a glyph, a console pair is split at the edge: 8A fills column 79, and BF and the b are
  // dropped.
  EXPECT_EQ(draw(a79 + "\x8a\xbf" + "b"), a79 + "\x8a");
}

TEST_F(DrawLineTest, MarkerAtTheLastColumnIsStillRecognised) {
  mode(MODE_AN);
  std::string a79(79, 'a');
  EXPECT_EQ(draw(a79 + "[:b"), a79 + "b");
  EXPECT_EQ(system->text.hangul_on, 1);
}

// Markers take no column: those at the end of a full row are still taken,
// so the row ends in the state its rows were cut with.
TEST_F(DrawLineTest, MarkerAtTheEndOfAFullRowIsTaken) {
  mode(MODE_AN);
  system->text.hangul_on = 1;
  // Ten tabs of the default width 8 fill the 80 columns, so the marker comes when no column is
  // left.
  EXPECT_EQ(draw(std::string(10, '\t') + ":]"), spaces(80));
  EXPECT_EQ(system->text.hangul_on, 0);
}

TEST_F(DrawLineTest, NarrowScreenKeepsTheSameRules) {
  mode(MODE_KW);
  system->display.screen_geometry.columns = 3;
  EXPECT_EQ(draw("a\x88\x9f\x88\xa0"), "a" + G);
}

class PrintLineTest : public DrawLineTest {
 protected:
  void printer(int16_t kind) { system->settings.printer_kind = kind; }
};

const std::string kEscpOut = "\x1bM\x1c.";
const std::string kEscpIn = "\x1c&\x1cS\x03\x03";

TEST_F(PrintLineTest, EachCharacterCarriesItsModeString) {
  mode(MODE_AN);
  printer(PRINTER_ESCP);
  EXPECT_EQ(draw("A\t\x8a\xbf\n"), "A" + spaces(7) + "\x8a\xbf");
  // The tab is expanded only on the console; the printer gets the tab byte itself. Shift_JIS 8A BF
  // goes out as the JIS code 34 41.
  EXPECT_EQ(printed, kEscpOut + "A" + kEscpOut + "\t" + kEscpIn + "\x34\x41");
}

TEST_F(PrintLineTest, Pr201Strings) {
  mode(MODE_TEXT);
  printer(PRINTER_PR201);
  draw("ab\x82\xa0");
  // The literals are split because E and C are hex digits and would otherwise join the escape
  // before them.
  EXPECT_EQ(printed,
            "\x1b"
            "Ea\x1b"
            "Eb\x1bK\x1c"
            "C\x24\x22");
}

TEST_F(PrintLineTest, RejectedCodeIsSentAsTwoZeroBytes) {
  mode(MODE_TEXT);
  printer(PRINTER_ESCP);
  draw("\xf0\x40");
  EXPECT_EQ(printed, kEscpIn + std::string(2, '\0'));
}

TEST_F(PrintLineTest, KanjiAtTheLastColumnIsPrintedWhole) {
  mode(MODE_TEXT);
  printer(PRINTER_ESCP);
  draw(std::string(79, ' ') + "\x8a\xbf" + "z");
  // kEscpIn has six bytes, so with the code the tail is eight. The console gets only the lead of
  // such a pair, the printer both bytes, and the z is dropped.
  EXPECT_EQ(printed.substr(printed.size() - 8), kEscpIn + "\x34\x41");
}

TEST_F(PrintLineTest, HangulGoesOutAsAnImageWithoutModeStrings) {
  mode(MODE_AN);
  printer(PRINTER_ESCP);
  draw("a[:\x88\x9f:]b");
  const std::string& out = printed;
  // Two mode strings of four bytes and two letters make ten; what goes beyond that is the image.
  // The check comes first because substr throws when its start is past the end.
  ASSERT_GT(out.size(), 2 * kEscpOut.size() + 2);
  EXPECT_EQ(out.substr(0, kEscpOut.size() + 1), kEscpOut + "a");
  EXPECT_EQ(out.substr(kEscpOut.size() + 1, 4), "\x1b*!\x14");
  EXPECT_EQ(out.substr(out.size() - kEscpOut.size() - 1), kEscpOut + "b");
  EXPECT_EQ(out.find(kEscpIn), std::string::npos);
}

TEST_F(PrintLineTest, HangulAtTheLastColumnIsNotPrinted) {
  mode(MODE_KS);
  printer(PRINTER_ESCP);
  draw(std::string(79, ' ') + "\xb0\xa1");
  EXPECT_EQ(printed.find("\x1b*!"), std::string::npos);
}

}  // namespace
}  // namespace vokri::testing
