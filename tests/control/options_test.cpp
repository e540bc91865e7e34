/*
 * Checks what single option words do to the settings, the ring size and the console. The tests go
 * through apply(), which returns -1 when the word lets the program go on and 1 when it ends the
 * program with a message. The two-letter words are generated from a table and run as a
 * parameterised test; the other options have tests of their own. Words applied one after another
 * within a test act on the same System, so a setting stays until a later word changes it.
 */
#include <string>
#include <vector>

#include "tests/control/control_fixture.h"
#include "tests/control/sjis.h"

namespace vokri::testing {
namespace {

const std::string kUsage = to_sjis(
    "Usage  : VOKRI [-option] FileName\n"
    "Option : 2      プリンタ出力 (PC-PR201系)\n"
    "         e      プリンタ出力 (  ESC/P系 )\n"
    "         o      ハングル onoff 記号を [ ] に設定\n"
    "         jh     ハングル onoff 記号を { } に設定\n"
    "         kw     Korean Writer 形式 モード\n"
    "         ks     KS 完成型モード\n"
    "         an     アンニョンクラブ モード\n"
    "       ( f[=]   fontfilename )\n"
    "         v      vtext のﾄﾞﾗｲﾊﾞを使っている時\n"
    "         go     ハングル部分が乱れるとき\n"
    "         t[=]n  タブを n に設定\n"
    "         h      この画面\n");

const std::string kTabMessage = "Tab must not be 0. 'vokri -h' shows help message.\n";

class OptionsTest : public ControlTest {
 protected:
  // As the program flow hands over a command-line word.
  int apply(const std::string& typed) {
    // The first mark is cut off here and further marks are left to parse_option; the word as typed
    // goes along for the unknown-option message. The word must not be empty, since substr(1) would
    // throw.
    return exit_code_of([&] { parse_option(*system, std::string_view(typed).substr(1), typed); });
  }
};

// 80 x (24 + 3) x 16: one row of cells more than the probe's 33280.
constexpr uint16_t kGoRing = 34560;

struct ChainCase {
  std::string word;
  int16_t marker_style;
  int16_t text_mode;
  uint16_t ring_size;
};

// GoogleTest finds this by its name and shows the word instead of the raw bytes of the struct when
// a case fails.
void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.word; }

class ChainTest : public OptionsTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(ChainTest, SecondCharacterSelectsTheStepOfTheChain) {
  // A value no option computes, so a ring size still at 1 proves that the word left it alone.
  system->display.screen_geometry.ring_size = 1;
  ASSERT_EQ(apply(GetParam().word), -1);
  EXPECT_EQ(system->settings.marker_style, GetParam().marker_style);
  EXPECT_EQ(system->settings.text_mode, GetParam().text_mode);
  EXPECT_EQ(system->display.screen_geometry.ring_size, GetParam().ring_size);
  EXPECT_EQ(services.console, "");
}

// The table of letters and second characters, each letter in both cases;
// every other word carries a tail, which is ignored.
std::vector<ChainCase> chain_cases() {
  struct Effect {
    int16_t marker_style;
    int16_t text_mode;
    uint16_t ring_size;
  };
  // The effects a word can have; none means the word is accepted silently, without a message and
  // without a change.
  const Effect none{0, MODE_AUTO, 1}, jh{2, MODE_AUTO, 1}, ks{0, MODE_KS, 1}, kw{0, MODE_KW, 1},
      an{0, MODE_AN, 1}, go{0, MODE_AUTO, kGoRing};
  const std::string seconds[] = {"h", "H", "s", "S", "w", "W", "n", "N", "o", "O", "x", ""};
  // The columns follow seconds. Each letter enters the same chain of second characters at a later
  // point: j accepts all five, k starts at s, a at n, and g accepts only o. So "-jo" acts like
  // "-go", while "-gs" does nothing.
  const std::vector<std::pair<char, std::vector<Effect>>> rows = {
      {'j', {jh, jh, ks, ks, kw, kw, an, an, go, go, none, none}},
      {'k', {none, none, ks, ks, kw, kw, an, an, go, go, none, none}},
      {'a', {none, none, none, none, none, none, an, an, go, go, none, none}},
      {'g', {none, none, none, none, none, none, none, none, go, go, none, none}},
  };
  std::vector<ChainCase> cases;
  for (const auto& [letter, effects] : rows) {
    for (char typed : {letter, static_cast<char>(letter - 'a' + 'A')}) {
      for (size_t i = 0; i < effects.size(); ++i) {
        // Odd entries are the upper-case ones, which get the tail. The empty entry at index 11
        // must go without, or the first z would become the second character.
        std::string tail = i % 2 && !seconds[i].empty() ? "zz" : "";
        const Effect& e = effects[i];
        cases.push_back({std::string("-") + typed + seconds[i] + tail, e.marker_style, e.text_mode,
                         e.ring_size});
      }
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryLetterAndSecond, ChainTest, ::testing::ValuesIn(chain_cases()));

// The size is columns * (last_row + 3) * cell height, cut to 16 bits. The second geometry gives 80
// * 27 * 19 = 41040, which fits unsigned but would turn negative in a signed 16-bit field.
TEST_F(OptionsTest, GoMultipliesTheProbedGeometryModulo65536) {
  auto& g = system->display.screen_geometry;
  g.columns = 128;
  g.last_row = 47;
  g.cell_height = 16;
  ASSERT_EQ(apply("-go"), -1);
  EXPECT_EQ(g.ring_size, static_cast<uint16_t>(128 * 50 * 16));  // 102400 wraps to 36864
  g.columns = 80;
  g.last_row = 24;
  g.cell_height = 19;
  ASSERT_EQ(apply("/GO"), -1);
  EXPECT_EQ(g.ring_size, 41040);
}

// The two printer kinds alternate, so each check sees a change and not what the word before it
// left behind.
TEST_F(OptionsTest, SingleLetterOptionsIgnoreWhatFollows) {
  ASSERT_EQ(apply("-2x"), -1);
  EXPECT_EQ(system->settings.printer_kind, PRINTER_PR201);
  ASSERT_EQ(apply("-ex"), -1);
  EXPECT_EQ(system->settings.printer_kind, PRINTER_ESCP);
  ASSERT_EQ(apply("/2"), -1);
  EXPECT_EQ(system->settings.printer_kind, PRINTER_PR201);
  ASSERT_EQ(apply("-E"), -1);
  EXPECT_EQ(system->settings.printer_kind, PRINTER_ESCP);
  ASSERT_EQ(apply("-Oyes"), -1);
  EXPECT_EQ(system->settings.marker_style, 1);
  ASSERT_EQ(apply("-V"), -1);
  EXPECT_EQ(system->settings.vtext_mode, 1);
  EXPECT_EQ(services.console, "");
}

TEST_F(OptionsTest, AnyMixOfLeadingMarksIsSkipped) {
  ASSERT_EQ(apply("-/-/ks"), -1);
  EXPECT_EQ(system->settings.text_mode, MODE_KS);
  ASSERT_EQ(apply("//jh"), -1);
  EXPECT_EQ(system->settings.marker_style, 2);
}

TEST_F(OptionsTest, FontFileName) {
  struct Case {
    const char* word;
    const char* name;
  };
  // One equals sign after the f is dropped and a second one belongs to the name. An empty name is
  // accepted here, and the name keeps its case.
  for (const Case& c : {Case{"-fhangul.fnt", "hangul.fnt"}, Case{"-f", ""}, Case{"-f=", ""},
                        Case{"-f==x", "=x"}, Case{"-F=A:\\FONT\\H.BM", "A:\\FONT\\H.BM"}}) {
    ASSERT_EQ(apply(c.word), -1) << c.word;
    EXPECT_EQ(system->settings.font_file_name, c.name) << c.word;
  }
}

// Longer than the 39 characters a DOS path needed: kept whole.
TEST_F(OptionsTest, LongFontFileNameIsKeptWhole) {
  std::string name = "/home/me/fonts/baekmuk/" + std::string(300, 'n') + ".bm";
  ASSERT_EQ(apply("-f=" + name), -1);
  EXPECT_EQ(system->settings.font_file_name, name);
}

TEST_F(OptionsTest, TabWidthIsTheLow16BitsOfADecimalNumber) {
  struct Case {
    const char* word;
    int16_t width;
  };
  // Blanks before the number are skipped and reading stops at the first non-digit. 65540 - 65536
  // leaves 4, and -65535 + 65536 leaves 1. The twenty nines are 10^20 - 1, where 10^20 is a
  // multiple of 65536, so all 16 low bits are set and read as -1; clamping to the largest 64-bit
  // integer would end in the same bits.
  for (const Case& c :
       {Case{"-t=4", 4}, Case{"-t4", 4}, Case{"-t-4", -4}, Case{"-t+3", 3},
        Case{"-t= \t 12abc", 12}, Case{"-T2", 2}, Case{"-t65540", 4}, Case{"-t32768", -32768},
        Case{"-t=-65535", 1}, Case{"-t99999999999999999999", -1}}) {
    ASSERT_EQ(apply(c.word), -1) << c.word;
    EXPECT_EQ(system->settings.tab_width, c.width) << c.word;
  }
  EXPECT_EQ(services.console, "");
}

TEST_F(OptionsTest, ZeroTabWidthEndsWithTheTabMessageOnly) {
  // No digits at all count as 0, and 65536 becomes 0 once cut to 16 bits, so the check has to
  // follow the cut.
  for (const char* word : {"-t", "-t=", "-tabc", "-t65536", "-t=0", "-t-0"}) {
    services.console.clear();
    EXPECT_EQ(apply(word), 1) << word;
    EXPECT_EQ(services.console, kTabMessage) << word;
  }
}

TEST_F(OptionsTest, HelpWordsShowOnlyTheUsageScreen) {
  for (const char* word : {"-h", "/h", "--h", "-?", "-help", "/?x"}) {
    services.console.clear();
    EXPECT_EQ(apply(word), 1) << word;
    EXPECT_EQ(services.console, kUsage) << word;
  }
}

TEST_F(OptionsTest, UnknownWordIsShownAsTypedBeforeTheUsage) {
  // Only the small h asks for help, so "-H" lands here, as does a mark with nothing behind it. The
  // last word shows that bytes outside ASCII are echoed unchanged.
  for (const char* word : {"-H", "/x", "--zap", "-", "-1", "-\x82\xa0"}) {
    services.console.clear();
    EXPECT_EQ(apply(word), 1) << word;
    EXPECT_EQ(services.console, std::string(word) + " is unknown option.\n" + kUsage) << word;
  }
}

}  // namespace
}  // namespace vokri::testing
