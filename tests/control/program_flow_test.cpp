/*
 * Drives the whole program on recording services and checks the exit code, the console, the
 * printer bytes and the state left in the system. A run takes the environment's options first,
 * then the command line from its rightmost word to its leftmost, loads the text, settles mode and
 * markers, loads the font, and only then prints or pages. Tests that look at the early steps pass
 * kNoFont to end the run there; those that must go further pass a blank font. Several expectations
 * rest on that right-to-left order, so the position of a word in the list matters.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "tests/control/control_fixture.h"
#include "tests/control/sjis.h"

namespace vokri::testing {
namespace {

// A font name that no search finds: the run stops at load_font with exit
// code 1, after every earlier step has run.
const std::string kNoFont = "-f/nonexistent-vokri-font";
const std::string kStdinMessage = "Input from Standard Input\n";

class ProgramFlowTest : public ControlTest {
 protected:
  int run(const std::vector<std::string>& words) { return run_system(*system, words); }
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    const RowTable& rows = system->text.line_table;
    // last_line is an index, not a count, so the loop includes it.
    for (int32_t i = 0; i <= last_line(rows); ++i) out.emplace_back(row_text(rows, i));
    return out;
  }
  bool console_has(const std::string& text) const {
    return services.console.find(text) != std::string::npos;
  }
  TempDir dir{TempDir::in_current_dir};
};

// The right file is opened first and the left one then takes its place, so only "L" is left to
// load.
TEST_F(ProgramFlowTest, LeftmostFileIsLoadedAndEveryFileMustOpen) {
  std::string left = dir.write("left.txt", "L\n");
  std::string right = dir.write("right.txt", "R\n");
  EXPECT_EQ(run({left, right, kNoFont}), 1);
  EXPECT_EQ(system->program.display_name, left);
  EXPECT_EQ(lines(), std::vector<std::string>{"L\n"});
  EXPECT_FALSE(console_has(kStdinMessage));
}

// Both files are missing, and the exact match shows that the run ends at the first one it meets,
// the right one.
TEST_F(ProgramFlowTest, UnopenableFileIsReportedBeforeAnyWordToItsLeft) {
  std::string missing_left = dir.file("a.txt");
  std::string missing_right = dir.file("b.txt");
  EXPECT_EQ(run({missing_left, missing_right}), 1);
  EXPECT_EQ(services.console,
            "Can't open file '" + missing_right + "': No such file or directory\n");
}

// The missing file is met first and ends the run before -h is reached.
TEST_F(ProgramFlowTest, HelpLeftOfABadFileIsNeverSeen) {
  std::string missing = dir.file("missing.txt");
  EXPECT_EQ(run({"-h", missing}), 1);
  EXPECT_EQ(services.console, "Can't open file '" + missing + "': No such file or directory\n");
}

TEST_F(ProgramFlowTest, HelpRightOfABadFileShowsTheUsage) {
  EXPECT_EQ(run({dir.file("missing.txt"), "-h"}), 1);
  // Searching backwards from position 0 can match only at the start, so this checks the beginning
  // and lets the rest of the usage follow.
  EXPECT_EQ(services.console.rfind("Usage  : VOKRI [-option] FileName\n", 0), 0u);
  EXPECT_FALSE(console_has("Can't open"));
}

TEST_F(ProgramFlowTest, SlashWordIsAnOptionUnlessItIsAnAbsolutePath) {
  // /h is met first and ends the run with the usage, so the path to its left is never opened.
  EXPECT_EQ(run({"/no/such/dir/a.txt", "/h"}), 1);
  EXPECT_EQ(services.console.rfind("Usage  : VOKRI [-option] FileName\n", 0), 0u);

  // One slash, but it names something that exists (here a directory).
  services.console.clear();
  EXPECT_EQ(run({"/tmp"}), 1);
  EXPECT_EQ(services.console, "Can't open file '/tmp': Is a directory\n");

  services.console.clear();
  // The path is made absolute so that it begins with a slash, as an option word may.
  std::string absolute = std::filesystem::absolute(dir.write("abs.txt", "A\n")).string();
  EXPECT_EQ(run({absolute, kNoFont}), 1);
  EXPECT_EQ(system->program.display_name, absolute);
  EXPECT_EQ(lines(), std::vector<std::string>{"A\n"});
}

// A read error is not the end of the text (a named file that fails: the
// whole-program tests).
TEST_F(ProgramFlowTest, StandardInputThatCantBeReadEndsBeforeTheScreenAndThePrinter) {
  // One option leads to the pager and the other to the printer; both must end the same way.
  for (std::string option : {"-ks", "-e"}) {
    services.restart();
    system = std::make_unique<System>(services);
    // The fixture set the geometry once for the whole test, so each case sets it again after the
    // restart.
    services.set_geometry(80, 25, 16, 40);
    services.stdin_bytes = "read before the error\n";
    services.stdin_fails = true;
    EXPECT_EQ(run({option}), 1) << option;
    EXPECT_EQ(services.console, kStdinMessage + "Can't read Standard Input\n");
    EXPECT_EQ(services.printer, "");
    // No font option is given, so this also shows that the run ended before the font was loaded.
    EXPECT_FALSE(system->font.loaded);
  }
}

TEST_F(ProgramFlowTest, DirectoryIsNoInputFile) {
  EXPECT_EQ(run({dir.file("")}), 1);
  EXPECT_EQ(services.console, "Can't open file '" + dir.file("") + "': Is a directory\n");
}

TEST_F(ProgramFlowTest, CommandLineWinsOverTheEnvironmentAndItsLeftmostWordWins) {
  // The tab width goes from 3 to 5, then -ks sets the mode and -an, applied last, replaces it. No
  // command line word touches the marker style, so the -o from here stays.
  services.env["VOKRI"] = "kw -o t=3";
  EXPECT_EQ(run({"-an", "-ks", "-t5", kNoFont}), 1);
  EXPECT_EQ(system->settings.text_mode, MODE_AN);
  EXPECT_EQ(system->settings.marker_style, 1);
  EXPECT_EQ(system->settings.tab_width, 5);
}

// The missing file would give an error if it were opened; its absence shows that the environment's
// h ended the run first.
TEST_F(ProgramFlowTest, EnvironmentHelpComesBeforeTheCommandLine) {
  services.env["VOKRI"] = "h";
  EXPECT_EQ(run({dir.file("missing.txt")}), 1);
  EXPECT_FALSE(console_has("Can't open"));
  EXPECT_TRUE(console_has("Usage  : VOKRI"));
}

TEST_F(ProgramFlowTest, StandardInputIsAnnouncedAndLoaded) {
  services.stdin_bytes = "a\r\nb\n";
  EXPECT_EQ(run({kNoFont}), 1);
  EXPECT_EQ(services.console.rfind(kStdinMessage, 0), 0u);
  EXPECT_EQ(system->program.display_name, "STDIN");
  EXPECT_EQ(lines(), (std::vector<std::string>{"a\n", "b\n"}));
  EXPECT_EQ(line_state(system->text.line_table, 0), 0);
}

TEST_F(ProgramFlowTest, StartUpSettlesMarkersModeAndLabelBeforeTheFont) {
  struct Case {
    std::vector<std::string> words;
    std::string text;
    int16_t mode;
    const char* label;
  };
  // Without a mode option the text decides: 82 A0 settles on AN, B0 A1 on KS, and plain ASCII on
  // KW. The last two cases repeat the 82 A0 pair with an option, which wins over what the text
  // would have given.
  const std::vector<Case> cases = {
      {{kNoFont}, "x\x82\xa0\n", MODE_AN, " \x82\x60\x82\x6d "},
      {{kNoFont}, "\xb0\xa1\n", MODE_KS, " \x82\x6a\x82\x72 "},
      {{kNoFont}, "abc\n", MODE_KW, " \x82\x6a\x82\x76 "},
      {{"-ks", kNoFont}, "\x82\xa0\n", MODE_KS, " \x82\x6a\x82\x72 "},
      {{"-kw", kNoFont}, "\x82\xa0\n", MODE_KW, " \x82\x6a\x82\x76 "},
  };
  for (const Case& c : cases) {
    services.restart();
    system = std::make_unique<System>(services);
    services.set_geometry(80, 25, 16, 40);
    services.stdin_bytes = c.text;
    EXPECT_EQ(run(c.words), 1);
    EXPECT_EQ(system->settings.text_mode, c.mode) << c.text;
    EXPECT_STREQ(system->display.fkey_labels[0], c.label) << c.text;
    EXPECT_STREQ(system->text.marker_set[0], "[:");
  }
}

TEST_F(ProgramFlowTest, MarkerStyleOfTheOptionsIsSet) {
  EXPECT_EQ(run({"-jh", kNoFont}), 1);
  EXPECT_STREQ(system->text.marker_set[0], "{");
  // The label is the marker filled up with spaces to six characters.
  EXPECT_STREQ(system->display.fkey_labels[1], "{     ");
}

// A bare glyph file: 8224 glyphs of 16 rows of two bytes, all blank.
std::string blank_font(const TempDir& dir) {
  return dir.write("blank.bm", std::string(8224 * 32, '\0'));
}

TEST_F(ProgramFlowTest, PrintRunEndsWithExitCode0) {
  services.stdin_bytes = "A\n";
  EXPECT_EQ(run({"-e", "-f" + blank_font(dir)}), 0);
  // An assertion, not an expectation: back() on an empty string is undefined, so the test must
  // stop here.
  ASSERT_GE(services.printer.size(), 3u);
  EXPECT_EQ(services.printer.substr(0, 2), "\x1b\x40");
  EXPECT_EQ(services.printer.back(), '\x0c');
  // print_document sends eight spaces after its own kanji_out, so this match is a later one, sent
  // directly before the row's text.
  EXPECT_NE(services.printer.find("\x1bM\x1c.A\r\n"), std::string::npos);
}

// Even with -e, the printer gets no byte, not even the reset, until the font is there.
TEST_F(ProgramFlowTest, FontFailureComesBeforeThePrinterAndTheScreen) {
  services.stdin_bytes = "A\n";
  EXPECT_EQ(run({"-e", kNoFont}), 1);
  EXPECT_EQ(services.printer, "");
  EXPECT_EQ(services.clears, 0);
  EXPECT_TRUE(services.cursor_moves.empty());
}

TEST_F(ProgramFlowTest, PagerEndsTheProgramWithItsOwnCode) {
  services.stdin_bytes = "A\n";
  services.keys = {0x1B};  // Esc
  EXPECT_EQ(run({"-f" + blank_font(dir)}), 0);
  EXPECT_EQ(services.printer, "");
  // The empty queue shows that the pager read the Esc, so the 0 is its exit code and not that of a
  // run that ended earlier.
  EXPECT_TRUE(services.keys.empty());
}

// vokri_main is given only the services, so the fixture's system takes no part and the console is
// what can be checked.
TEST_F(ProgramFlowTest, VokriMainRunsTheSameFlow) {
  EXPECT_EQ(vokri_main(services, {"-?"}), 1);
  EXPECT_EQ(services.console.rfind("Usage  : VOKRI", 0), 0u);
}

}  // namespace
}  // namespace vokri::testing
