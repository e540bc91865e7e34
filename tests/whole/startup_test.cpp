// Start-up as a user meets it: options from VOKRI and the command line,
// messages, the files named, and the labels that show the result.
#include <gtest/gtest.h>

#include "tests/whole/whole_support.h"

namespace vokri::testing {
namespace {

const char kUsageStart[] = "Usage  : VOKRI [-option] FileName\n";

TEST(Startup, UnknownOptionPrintsMessageThenUsage) {
  SimRun run;
  EXPECT_EQ(run.run({"-H"}), 1);
  EXPECT_EQ(run.console.rfind(std::string("-H is unknown option.\n") + kUsageStart, 0), 0u);
  EXPECT_FALSE(run.pc().screen_touched());
}

TEST(Startup, FileErrorToTheRightOfHelpWinsAndHelpToItsRightShowsUsage) {
  SimRun left_help;
  EXPECT_EQ(left_help.run({"-h", "missing.txt"}), 1);
  EXPECT_EQ(left_help.console, "Can't open file 'missing.txt': No such file or directory\n");

  SimRun right_help;
  EXPECT_EQ(right_help.run({"missing.txt", "-h"}), 1);
  EXPECT_EQ(right_help.console.rfind(kUsageStart, 0), 0u);
}

TEST(Startup, EnvironmentHelpComesBeforeTheCommandLine) {
  SimRun run;
  run.env("VOKRI", "h");
  EXPECT_EQ(run.run({"x.txt"}), 1);
  EXPECT_EQ(run.console.rfind(kUsageStart, 0), 0u);
}

TEST(Startup, CommandLineOverridesEnvironmentAndLabelsShowTheOutcome) {
  TempFile text("abc\n", "f.txt");
  SimRun run;
  run.env("VOKRI", "kw -o").keys("snap Esc");
  EXPECT_EQ(run.run({font_option(), "-an", text.path()}), 0);
  EXPECT_EQ(run.system().settings.text_mode, MODE_AN);
  EXPECT_EQ(run.system().settings.marker_style, 1);
  const std::string& labels = run.screens[0].text[24];
  // Column 0 blank, F1 at column 1, F2 at column 8 (bytes: the full-width
  // letters are three bytes each in UTF-8).
  EXPECT_EQ(labels.find(" ＡＮ "), 1u);
  EXPECT_EQ(labels.find("[     "), 10u);
}

TEST(Startup, StandardInputIsAnnouncedAndNamedStdin) {
  SimRun run;
  run.stdin_text("hello\n").keys("snap Esc");
  EXPECT_EQ(run.run({font_option()}), 0);
  EXPECT_EQ(run.console.rfind("Input from Standard Input\n", 0), 0u);
  EXPECT_NE(run.screens[0].text[0].find("STDIN"), std::string::npos);
  EXPECT_EQ(run.screens[0].text[1].substr(0, 5), "hello");
}

TEST(Startup, MissingFontEndsBeforeTheScreenIsTouched) {
  TempFile text("abc\n", "f.txt");
  SimRun run;
  EXPECT_EQ(run.run({"-fno-such-font.bm", text.path()}), 1);
  // The Japanese message names the font as given.
  EXPECT_EQ(run.console,
            "no-such-font.bm \x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\n");
  EXPECT_FALSE(run.pc().screen_touched());
}

TEST(Startup, FontPathOfAnyLengthOpens) {
  TempFile font(bare_font_bytes(FontGlyphs{.fill = GlyphFill::NUMBERED}),
                "gulim16-" + std::string(200, 'g') + ".bm");
  TempFile text("\xb0\xa1\n", "ks.txt");  // the first Hangul syllable in EUC form
  SimRun run;
  run.keys("snap Esc");
  EXPECT_EQ(run.run({"-ks", "-f" + font.path(), text.path()}), 0) << run.console;
  EXPECT_NE(slot_at(run.screens[0], 1, 0), -1);
}

// The font ends before the Hangul syllables: the user is told before the
// screen opens, the run goes on, and the blocks painted show no syllable.
TEST(Startup, ShortFontIsReportedAndItsBlocksShowNoCharacter) {
  TempFile font(bare_font_bytes(FontGlyphs{.fill = GlyphFill::NUMBERED, .count = 900}));
  TempFile text("\xb0\xa2\xb0\xa2\n", "ks.txt");  // 각각, slot 987
  SimRun run;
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
// (Standard input that fails: the control tests.)
TEST(Startup, FileThatCantBeReadEndsBeforeTheScreenAndThePrinter) {
  for (std::string option : {"-ks", "-e"}) {
    SimRun run;
    EXPECT_EQ(run.run({option, "/proc/self/mem", font_option()}), 1) << option;
    EXPECT_EQ(run.console, "Can't read file '/proc/self/mem'\n");
    EXPECT_EQ(run.printer, "");
    EXPECT_FALSE(run.pc().screen_touched());
  }
}

}  // namespace
}  // namespace vokri::testing
