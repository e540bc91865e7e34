/*
 * Cuts texts into screen rows with cut_rows and checks the row bytes, the Hangul state at the
 * start of each row and the lookup of a row by byte offset. The last test joins cutting to
 * drawing: it draws each row with draw_line and requires that nothing is lost at the edge and that
 * the state left behind is the one stored for the next row. Both sides must therefore measure
 * tabs, pairs and markers alike, and a change to one needs the same change in the other.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "control/system.h"
#include "tests/support/recording_services.h"

namespace vokri::testing {
namespace {

struct RowCase {
  const char* name;
  int16_t mode;
  std::string text;
  std::vector<std::string> rows;
  // The state a row starts in, 1 when Hangul is on; an empty list leaves the states unchecked.
  std::vector<int16_t> states = {};  // checked when given
  int16_t columns = 80;
  int16_t tab_width = 8;
  int16_t marker_style = 0;
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class RowsTest : public ::testing::TestWithParam<RowCase> {
 protected:
  RecordingServices services;
  std::unique_ptr<System> system = std::make_unique<System>(services);
};

TEST_P(RowsTest, CutAtCharacterBoundariesToWhatFitsARow) {
  const RowCase& c = GetParam();
  system->settings.text_mode = c.mode;
  system->settings.tab_width = c.tab_width;
  system->display.screen_geometry.columns = c.columns;
  set_marker_style(*system, c.marker_style);
  // Cutting depends on mode, tab width, columns and marker style, so all of them are set first.
  cut_rows(*system, c.text);
  const RowTable& table = system->text.line_table;
  std::vector<std::string> rows;
  std::vector<int16_t> states;
  // For an empty text last_line must be below 0, so that the loop collects no rows.
  for (int32_t i = 0; i <= last_line(table); ++i) {
    rows.emplace_back(row_text(table, i));
    states.push_back(line_state(table, i));
  }
  EXPECT_EQ(rows, c.rows);
  if (!c.states.empty()) {
    EXPECT_EQ(states, c.states);
  }
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}
std::string as(int n) { return std::string(static_cast<size_t>(n), 'a'); }

const std::string ks = "\xb0\xa1";  // a KS C 5601 syllable
const std::string kw = "\x88\x9f";  // a Hangul font code in Shift_JIS form

// "a" and 39 pairs fill 79 columns, so the 40th pair moves down whole and leaves 11 for the second
// row. Markers add no width: 40 glyphs fill the row and ":]" still belongs to it. An on marker
// stays behind when its glyph does not fit, so the next row starts in state 1. A tab after a text
// lead expands from column 77 to 80, but as a glyph's trail it is just half of two cells. On a
// 1-column screen each glyph still gets a row, so cutting always moves forward.
INSTANTIATE_TEST_SUITE_P(
    Cases, RowsTest,
    ::testing::Values(
        RowCase{"Empty", MODE_AN, "", {}},
        RowCase{"LinesKeepTheirLineFeeds", MODE_AN, "ab\n\ncd", {"ab\n", "\n", "cd"}},
        RowCase{"LongLineInRowsOfTheWidth", MODE_AN, as(100) + "\n", {as(80), as(20) + "\n"}},
        RowCase{"AFullRowTakesItsLineFeed", MODE_AN, as(80) + "\nb\n", {as(80) + "\n", "b\n"}},
        RowCase{"WideScreenRowsAreNotCapped", MODE_AN, as(600), {as(300), as(300)}, {}, 300},
        RowCase{"KsPairsAreNeverSplit",
                MODE_KS,
                "a" + repeat(ks, 50) + "\n",
                {"a" + repeat(ks, 39), repeat(ks, 11) + "\n"}},
        RowCase{"KwPairsAreNeverSplit",
                MODE_KW,
                "a" + repeat(kw, 50),
                {"a" + repeat(kw, 39), repeat(kw, 11)}},
        RowCase{"KanjiThatWouldStartInTheLastColumn",
                MODE_TEXT,
                as(79) + "\x8a\xbf" + "b",
                {as(79),
                 "\x8a\xbf"
                 "b"}},
        RowCase{"MarkersTakeNoColumn",
                MODE_AN,
                "[:" + repeat(kw, 40) + ":]b\n",
                {"[:" + repeat(kw, 40) + ":]", "b\n"},
                {0, 0}},
        RowCase{"OnMarkerBeforeAGlyphThatDoesNotFit",
                MODE_AN,
                as(79) + "[:" + repeat(kw, 2),
                {as(79) + "[:", repeat(kw, 2)},
                {0, 1}},
        RowCase{"StateCarriesFromRowToRow",
                MODE_AN,
                "[:\nx\n:]\ny\n",
                {"[:\n", "x\n", ":]\n", "y\n"},
                {0, 1, 1, 0}},
        RowCase{
            "MarkersMeanNothingOutsideAn", MODE_TEXT, "[:" + as(79), {"[:" + as(78), "a"}, {0, 0}},
        RowCase{"MarkerStyleDecidesWhatTakesNoColumn",
                MODE_AN,
                "[" + as(80),
                {"[" + as(80)},
                {0},
                80,
                8,
                1},
        RowCase{"TabsAsTheRowShowsThem",
                MODE_AN,
                repeat("a\t", 11) + "\n",
                {repeat("a\t", 10), "a\t\n"}},
        RowCase{"TabWhoseStopPassesTheEdgeEndsItsRow",
                MODE_AN,
                as(78) + "\tx",
                {as(78) + "\t", "x"},
                {},
                80,
                3},
        RowCase{"TabAsATrailIsExpanded", MODE_TEXT, as(76) + "\x88\tx", {as(76) + "\x88\t", "x"}},
        RowCase{"TabAsAGlyphsTrailIsNot", MODE_KW, as(76) + "\x88\tx", {as(76) + "\x88\tx"}},
        RowCase{"TabWiderThanTheScreen", MODE_AN, "\tx", {"\t", "x"}, {}, 80, 100},
        RowCase{"ZeroIsACharacter",
                MODE_AN,
                std::string("a\0b\nc", 5),
                {std::string("a\0b\n", 4), "c"}},
        RowCase{"LeadTakesTheLineFeedAsTrail", MODE_TEXT, "a\x88\nb\x88", {"a\x88\n", "b\x88"}},
        RowCase{"LeadAndLineFeedInTheLastTwoColumns",
                MODE_TEXT,
                as(78) + "\x88\nb",
                {as(78) + "\x88\n", "b"}},
        RowCase{"LeadAndLineFeedPastTheLastColumn",
                MODE_TEXT,
                as(79) + "\x88\nb",
                {as(79), "\x88\n", "b"}},
        RowCase{"TabsOutsideAn", MODE_TEXT, repeat("a\t", 11) + "\n", {repeat("a\t", 10), "a\t\n"}},
        RowCase{"CharacterWiderThanTheScreen", MODE_KW, kw + kw, {kw, kw}, {}, 1}),
    [](const auto& test) { return std::string(test.param.name); });

// Row numbers are not 16-bit: a million rows, each found by its bytes.
TEST(Rows, AMillionRows) {
  RecordingServices services;
  auto system = std::make_unique<System>(services);
  system->settings.text_mode = MODE_KW;
  system->display.screen_geometry.columns = 80;
  // Each row is 80 bytes, 79 letters and a line feed, so row n starts at offset 80 * n.
  std::string text = repeat(as(79) + "\n", 1000000);
  cut_rows(*system, text);
  const RowTable& table = system->text.line_table;
  ASSERT_EQ(last_line(table), 999999);
  EXPECT_EQ(row_text(table, 999999), as(79) + "\n");
  EXPECT_EQ(row_holding(table, 80u * 700000 + 5), 700000);
  // The offset just past the last byte still belongs to the last row.
  EXPECT_EQ(row_holding(table, text.size()), 999999);
  // Six digits hold the last row number, 999999; the count of rows would need seven.
  EXPECT_EQ(system->display.line_number_width, 6);
}

}  // namespace
}  // namespace vokri::testing

namespace vokri::testing {
namespace {

// Random texts of markers, pairs, tabs, zeros and line feeds in every mode
// and marker style: composing a row shows all of it (as many console cells
// as on a screen too wide to stop it) and ends in the next row's state.
TEST(Rows, CompositionShowsEachRowWholeAndEndsInTheNextRowsState) {
  // The pieces include lone leads and leads followed by a tab or line feed, so joining them at
  // random also forms pairs across pieces. The zero is built by length because a literal would
  // give an empty string.
  const std::vector<std::string> pieces = {
      "a",    "\t",     "\n",       "[:",       ":]",       "[",        "]",
      "{",    "}",      "\x88\x9f", "\xb0\xa1", "\x81\x6d", "\x81\x6e", std::string(1, '\0'),
      "\x88", "\x88\t", "\xb0\n"};
  // A fixed seed makes the texts the same on each run, so a failure can be repeated. It is kept
  // outside the loops, so the sequence runs on from one combination to the next.
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    // The high half is used because the low bits of such a generator repeat after a short period.
    return (seed >> 16) % n;
  };
  for (int16_t mode = 0; mode < 4; ++mode) {
    for (int16_t style = 0; style < 3; ++style) {
      for (int16_t tab : {3, 8}) {
        RecordingServices services;
        auto system = std::make_unique<System>(services);
        system->settings.text_mode = mode;
        system->settings.tab_width = tab;
        set_marker_style(*system, style);
        std::string text;
        for (int i = 0; i < 600; ++i) text += pieces[next(static_cast<uint32_t>(pieces.size()))];
        ScreenGeometry& g = system->display.screen_geometry;
        g.columns = 24;  // a multiple of both tab widths: no tab is cut at the edge
        g.last_row = 24;
        g.bytes_per_line = 80;
        g.cell_height = 16;
        cut_rows(*system, text);
        const RowTable& rows = system->text.line_table;
        for (int32_t k = 0; k <= last_line(rows); ++k) {
          std::string_view row = row_text(rows, k);
          // The recorded console output keeps growing, so a row is measured by the difference in
          // size.
          size_t before = services.console.size();
          // Needed on each pass, because the wide drawing below leaves the width at 10000.
          g.columns = 24;
          set_hangul_on(*system, line_state(rows, k));
          draw_line(*system, 1, row);
          size_t shown = services.console.size() - before;
          // The last row has no successor whose state could be compared.
          if (k < last_line(rows)) {
            EXPECT_EQ(system->text.hangul_on, line_state(rows, k + 1)) << mode << style << k;
          }
          g.columns = 10000;
          before = services.console.size();
          // The first drawing may have changed the state, so it is put back for the second one to
          // start alike.
          set_hangul_on(*system, line_state(rows, k));
          draw_line(*system, 1, row);
          EXPECT_EQ(shown, services.console.size() - before)
              << mode << style << tab << " row " << k;
        }
      }
    }
  }
}

}  // namespace
}  // namespace vokri::testing
