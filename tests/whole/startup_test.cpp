// Start-up as a user meets it: options from VOKRI and the command line,
// messages, the files named, and the labels that show the result.
#include <gtest/gtest.h>

#include "tests/whole/whole_support.h"

namespace vokri::testing {
namespace {

const char kUsageStart[] = "Usage  : VOKRI [-option] FileName\n";

TEST(Startup, UnknownOptionPrintsMessageThenUsage) {
  WholeRun run;
  EXPECT_EQ(run.run({"-H"}), 1);
  EXPECT_EQ(run.console.rfind(std::string("-H is unknown option.\n") + kUsageStart, 0), 0u);
  EXPECT_FALSE(run.pc->screen_touched());
}

TEST(Startup, FileErrorToTheRightOfHelpWinsAndHelpToItsRightShowsUsage) {
  WholeRun left_help;
  EXPECT_EQ(left_help.run({"-h", "missing.txt"}), 1);
  EXPECT_EQ(left_help.console, "Can't open file 'missing.txt'\n");

  WholeRun right_help;
  EXPECT_EQ(right_help.run({"missing.txt", "-h"}), 1);
  EXPECT_EQ(right_help.console.rfind(kUsageStart, 0), 0u);
}

TEST(Startup, EnvironmentHelpComesBeforeTheCommandLine) {
  WholeRun run;
  run.env("VOKRI", "h");
  EXPECT_EQ(run.run({"x.txt"}), 1);
  EXPECT_EQ(run.console.rfind(kUsageStart, 0), 0u);
}

TEST(Startup, CommandLineOverridesEnvironmentAndLabelsShowTheOutcome) {
  TempFile text("f.txt", "abc\n");
  WholeRun run;
  run.env("VOKRI", "kw -o").keys("snap Esc");
  EXPECT_EQ(run.run({font_option(), "-an", text.path()}), 0);
  EXPECT_EQ(run.system->settings.text_mode, MODE_AN);
  EXPECT_EQ(run.system->settings.marker_style, 1);
  const std::string& labels = run.screens[0].text[24];
  // Column 0 blank, F1 at column 1, F2 at column 8 (bytes: the full-width
  // letters are three bytes each in UTF-8).
  EXPECT_EQ(labels.find(" ＡＮ "), 1u);
  EXPECT_EQ(labels.find("[     "), 10u);
}

TEST(Startup, StandardInputIsAnnouncedAndNamedStdin) {
  WholeRun run;
  run.stdin_text("hello\n").keys("snap Esc");
  EXPECT_EQ(run.run({font_option()}), 0);
  EXPECT_EQ(run.console.rfind("Input from Standard Input\n", 0), 0u);
  EXPECT_NE(run.screens[0].text[0].find("STDIN"), std::string::npos);
  EXPECT_EQ(run.screens[0].text[1].substr(0, 5), "hello");
}

TEST(Startup, MissingFontEndsBeforeTheScreenIsTouched) {
  TempFile text("f.txt", "abc\n");
  WholeRun run;
  EXPECT_EQ(run.run({"-fno-such-font.bm", text.path()}), 1);
  // The Japanese message names the font as given.
  EXPECT_EQ(run.console,
            "no-such-font.bm \x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\n");
  EXPECT_FALSE(run.pc->screen_touched());
}

TEST(Startup, FontPathOfAnyLengthOpens) {
  TempFont font(bare_font_bytes(FontGlyphs{.fill = GlyphFill::NUMBERED}),
                "gulim16-" + std::string(200, 'g') + ".bm");
  TempFile text("ks.txt", "\xb0\xa1\n");  // the first Hangul syllable in EUC form
  WholeRun run;
  run.keys("snap Esc");
  EXPECT_EQ(run.run({"-ks", "-f" + font.path(), text.path()}), 0) << run.console;
  EXPECT_NE(slot_at(run.screens[0], 1, 0), -1);
}

// The font ends before the Hangul syllables: the user is told before the
// screen opens, the run goes on, and the blocks painted show no syllable.
TEST(Startup, ShortFontIsReportedAndItsBlocksShowNoCharacter) {
  TempFont font(bare_font_bytes(FontGlyphs{.fill = GlyphFill::NUMBERED, .count = 900}));
  TempFile text("ks.txt", "\xb0\xa2\xb0\xa2\n");  // 각각, slot 987
  WholeRun run;
  run.keys("snap Esc");
  EXPECT_EQ(run.run({"-ks", "-f" + font.path(), text.path()}), 0);
  size_t report = run.console.find("Font file '" + font.path() +
                                   "' ends early: 900 of its 8224 glyphs are there\n");
  EXPECT_LT(report, run.console.find("Kulbitanso")) << run.console;
  ASSERT_EQ(run.screens[0].glyphs.size(), 2u);
  EXPECT_EQ(run.screens[0].glyphs[0].character, "");
  EXPECT_EQ(run.screens[0].view[1].rfind("\xef\xbf\xbd\xef\xbf\xbd", 0), 0u);
}

// A read error is not the end of the text: nothing is shown or printed.
TEST(Startup, TextThatCantBeReadEndsBeforeTheScreenAndThePrinter) {
  struct Case {
    std::vector<std::string> words;
    bool from_stdin;
    std::string console;
  };
  const Case cases[] = {
      {{"/proc/self/mem"}, false, "Can't read file '/proc/self/mem'\n"},  // fails at once
      {{"-e", "/proc/self/mem"}, false, "Can't read file '/proc/self/mem'\n"},
      {{}, true, "Input from Standard Input\nCan't read Standard Input\n"},
      {{"-e"}, true, "Input from Standard Input\nCan't read Standard Input\n"},
  };
  for (const Case& c : cases) {
    WholeRun run;
    if (c.from_stdin) run.stdin_text("read before the error\n").stdin_fails();
    std::vector<std::string> words = c.words;
    words.push_back(font_option());
    EXPECT_EQ(run.run(words), 1) << c.console;
    EXPECT_EQ(run.console, c.console);
    EXPECT_EQ(run.printer, "");
    EXPECT_FALSE(run.pc->screen_touched());
  }
}

}  // namespace
}  // namespace vokri::testing
