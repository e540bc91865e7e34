// The converter reads what the viewer shows: every line of every sample as
// the screen's view rows show it, and the text mode the viewer picks.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "chars/chars.h"
#include "tests/convert/convert_run.h"
#include "tests/support/sim_run.h"
#include "tests/support/temp_dir.h"
#include "tests/whole/whole_support.h"

namespace vokri::testing {
namespace {

// A line feed ends a line rather than parting two, so "a\n" gives one line, not two, while
// "a\n\nb" gives three with the middle one empty. Text after the last line feed becomes a line
// only when there is some.
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t at; (at = text.find('\n', start)) != std::string::npos; start = at + 1)
    lines.push_back(text.substr(start, at - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Display columns of a UTF-8 character on the Japanese console: half-width
// katakana and ASCII take one, everything else two.
int columns_of(const std::string& utf8, size_t at, size_t& length) {
  // Decodes just the character that starts at byte `at`. Its byte count goes back through
  // `length`, which as_shown needs to step on: bytes and columns differ, since a full-width
  // character takes three bytes in UTF-8 but two columns.
  const Utf8Step step = next_utf8(std::string_view(utf8).substr(at));
  length = step.length;
  const char32_t cp = step.code_point;
  return cp < 0x80 || (cp >= 0xFF61 && cp <= 0xFF9F) ? 1 : 2;
}

// A line as the screen shows it: tabs to stops of 8, no trailing blanks.
std::string as_shown(const std::string& line) {
  std::string out;
  int column = 0;
  for (size_t i = 0, length = 1; i < line.size(); i += length) {
    if (line[i] == '\t') {
      length = 1;
      // The next stop is always beyond the current column: from column 3 a tab runs to 8, from
      // column 8 to 16, never zero blanks.
      int stop = (column / 8 + 1) * 8;
      out.append(static_cast<size_t>(stop - column), ' ');
      column = stop;
      continue;
    }
    // This call sets `length`, so it has to come before the substr below and before the loop's own
    // step.
    column += columns_of(line, i, length);
    out += line.substr(i, length);
  }
  // With nothing but blanks the search gives npos, and npos + 1 wraps to 0, which leaves an empty
  // string.
  return out.substr(0, out.find_last_not_of(' ') + 1);
}

std::string trimmed(const std::string& row) {
  size_t end = row.find_last_not_of(' ');
  return end == std::string::npos ? "" : row.substr(0, end + 1);
}

struct Sample {
  const char* name;
  std::vector<std::string> words;
  // The viewer's words where the converter's second opinion overrules the
  // viewer's guess.
  std::vector<std::string> viewer_words = words;
};

// Both programs get the same sample and, unless a case says otherwise, the same words. The
// converter's output is cut into lines once, then each row of the viewer's screens is checked
// against the line it should hold.
TEST(ViewerAgreement, EveryLineOfEverySampleReadsAsTheViewerShowsIt) {
  const std::vector<Sample> samples = {
      {"ks-euc.txt", {}},
      {"kw-codes.txt", {"-kw"}},
      {"an-markers.txt", {}},
      {"an-brackets.txt", {"-o"}},
      {"an-braces.txt", {"-jh"}},
      {"sjis-text.txt", {}},
      {"kw-codes.txt", {}, {"-kw"}},
      {"kw-codes.txt", {"-an", "-o"}},
  };
  for (const Sample& s : samples) {
    std::vector<std::string> args = s.words;
    args.push_back(sample_path(s.name));
    ConvertResult converted = convert_args(args);
    ASSERT_EQ(converted.code, 0) << s.name << converted.err;
    std::vector<std::string> lines = split_lines(converted.out);
    SimRun run;
    run.keys("snap PgDn snap PgDn snap Esc");
    std::vector<std::string> words = {font_option()};
    words.insert(words.end(), s.viewer_words.begin(), s.viewer_words.end());
    words.push_back(sample_path(s.name));
    ASSERT_EQ(run.run(words), 0) << s.name;
    size_t compared = 0;
    // The last screen kept is left out of the comparison.
    for (size_t k = 0; k + 1 < run.screens.size(); ++k) {
      const Snapshot& screen = run.screens[k];
      // The viewer's own top line number ties rows to lines: with 0 on top, row 1 must match
      // lines[0] and row 23 lines[22].
      int top = std::stoi(shown_top_line(screen));
      for (int row = 1; row <= 23; ++row) {
        size_t line = static_cast<size_t>(top + row - 1);
        if (line >= lines.size()) break;
        EXPECT_EQ(trimmed(screen.view[static_cast<size_t>(row)]), as_shown(lines[line]))
            << s.name << " line " << line;
        ++compared;
      }
    }
    // Without this a run that kept too few screens could pass with little or nothing compared. It
    // counts rows compared, so a line seen on two screens counts twice.
    EXPECT_GE(compared, lines.size()) << s.name;
  }
}

// The mode the viewer would pick is the one its run ends with.
int16_t viewer_mode(const std::string& path) {
  SimRun run;
  run.keys("Esc");
  run.run({font_option(), path});
  return run.system().settings.text_mode;
}

// The mode is read from what the converter reports on standard error under --verbose. When no mode
// is reported as detected the answer is MODE_AUTO.
int16_t converter_mode(const std::string& path) {
  ConvertResult r = convert_args({"--verbose", "--replace", path});
  if (r.err.find(": AN (detected)") != std::string::npos) return MODE_AN;
  if (r.err.find(": KS (detected)") != std::string::npos) return MODE_KS;
  if (r.err.find(": KW (detected)") != std::string::npos) return MODE_KW;
  return MODE_AUTO;
}

TEST(ViewerAgreement, DetectionPicksTheViewersMode) {
  const std::string as(1000, 'a');
  // The texts sit on either side of each limit. After 79 letters the two bytes of the hiragana are
  // the 80th and 81st of the line, after 78 they are the 79th and 80th. The text with a zero byte
  // gives its length, because a plain literal would end at the zero.
  const std::vector<std::pair<const char*, std::string>> texts = {
      {"hiragana cut at the piece boundary", std::string(79, 'a') + "\x82\xa0\n"},
      {"hiragana just inside a piece", std::string(78, 'a') + "\x82\xa0\n"},
      {"a zero byte hides the rest of its piece", std::string("a\0\x82\xa0\n\xb0\xa1\n", 7)},
      {"carriage return between the bytes", "\x82\r\xa0\n"},
      {"Ctrl-Z before the pattern", "x\x1a\x82\xa0"},
      {"pattern in piece 1001", std::string(1000, '\n') + "\x82\xa0"},
      {"pattern in piece 1000", std::string(999, '\n') + "\x82\xa0"},
      {"pattern past 1001 bytes", as + "a\xb0\xa1"},
      {"pattern at the 1001st byte", as + "\xb0\xa1"},
      {"long line, pattern in its second piece", std::string(150, 'a') + "\xb0\xa1\n"},
      {"empty", ""},
      {"no line feed at the end", "abc\x88\x9f"},
  };
  for (const auto& [what, bytes] : texts) {
    // Both programs read this one file with no mode word, so each has to detect the mode by
    // itself.
    TempFile file(bytes, "t.txt");
    EXPECT_EQ(converter_mode(file.path()), viewer_mode(file.path())) << what;
  }
  for (const char* sample : {"ks-euc.txt", "kw-codes.txt", "an-markers.txt", "an-brackets.txt",
                             "an-braces.txt", "sjis-text.txt"})
    EXPECT_EQ(converter_mode(sample_path(sample)), viewer_mode(sample_path(sample))) << sample;
}

}  // namespace
}  // namespace vokri::testing
