// The program's command line and its files: PNG pages and the PDF, which
// ghostscript must read back as the same dots.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "tests/preview/preview_fixture.h"

namespace vokri::preview {
namespace {

using namespace testing;

// Exercises the preview at three depths: the parser and the page namer called directly,
// run_preview fed from memory, and the built program run through a shell. two_page_stream supplies
// the input of the tests after it. The PDF check goes full circle: one run writes PNGs and a PDF,
// ghostscript turns the PDF back into PNGs, and the two sets are compared. Exit status 2 stands
// for a bad command line, 1 for a file that fails.
TEST(CommandLine, OptionsAndTheirErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--pdf", "a.pdf"}, ""},
      {{"--png", "p%d.png", "--kind", "pr201", "--page-length", "12", "in.prn"}, ""},
      {{}, "nothing to write: give --pdf or --png"},
      {{"--pdf"}, "--pdf needs a value"},
      {{"--pdf", "a", "--kind", "lq"}, "bad value for --kind: lq"},
      {{"--pdf", "a", "--page-length", "0"}, "bad value for --page-length: 0"},
      {{"--pdf", "a", "--page-length", "11x"}, "bad value for --page-length: 11x"},
      {{"--pdf", "a", "-x"}, "unknown option -x"},
      {{"--pdf", "a", "one", "two"}, "only one stream at a time"},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_preview_command(c.args).error, c.error);
  // A lone dash is taken as the input's name, though -x above is an unknown option.
  PreviewCommand full = parse_preview_command(
      {"--png", "p%d.png", "--kind", "pr201", "--page-length", "12", "--page-width", "10", "-"});
  EXPECT_EQ(full.png_pattern, "p%d.png");
  EXPECT_EQ(full.options.kind, PRINTER_PR201);
  EXPECT_EQ(full.options.page_length_in, 12);
  EXPECT_EQ(full.options.page_width_in, 10);
  EXPECT_EQ(full.input, "-");
  EXPECT_TRUE(parse_preview_command({"--help"}).help);
}

TEST(Files, PageNamesNeverOverwriteEachOther) {
  EXPECT_EQ(page_file_name("out-%d.png", 3), "out-3.png");
  EXPECT_EQ(page_file_name("out.png", 2), "out-2.png");
  // The dot in dir.d belongs to the directory, so the number goes at the end and not before an
  // extension.
  EXPECT_EQ(page_file_name("dir.d/out", 1), "dir.d/out-1");
}

// Two pages, each ended by a form feed: no blank third page after them.
std::string two_page_stream() {
  // One column of 24 dots: 01 00 is the column count, low byte first, and the three FF bytes are
  // the dots. The zero is added apart because a plain literal would end there.
  std::string column = std::string("\x1b*\x27\x01", 4) + '\0' + "\xff\xff\xff";
  // The feed of 255/180 inch puts page one's second column 510 dots lower at 360 dpi, so the two
  // pages differ.
  return "\x1b@" + column + "\x1b\x4a\xff" + column + "\x0c" + column + "\x0c";
}

TEST(Files, ThePdfHoldsThePngPagesDotForDot) {
  std::string dir = scratch_dir("pdf");
  // Paper of the form's own size without a margin: the form at its real size.
  PreviewCommand command =
      parse_preview_command({"--pdf", dir + "/out.pdf", "--png", dir + "/page-%d.png", "--paper",
                             "8.5x11", "--margin", "0"});
  std::istringstream in(two_page_stream());
  std::ostringstream report;
  ASSERT_EQ(run_preview(command, report, &in), 0) << report.str();
  // A form that had to shrink would be reported here, and its dots could no longer match one for
  // one.
  EXPECT_EQ(report.str(), "");
  ASSERT_TRUE(std::filesystem::exists(dir + "/page-2.png"));
  EXPECT_FALSE(std::filesystem::exists(dir + "/page-3.png"));
  // 360 dpi is the pages' own resolution; at another one ghostscript would resample the dots.
  ASSERT_EQ(shell("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pngmono -r360 -sOutputFile='" + dir +
                  "/back-%d.png' '" + dir + "/out.pdf'"),
            0);
  EXPECT_FALSE(std::filesystem::exists(dir + "/back-3.png"));
  for (int n = 1; n <= 2; ++n) {
    PageImage png = read_png(page_file_name(dir + "/page-%d.png", n));
    PageImage back = read_png(page_file_name(dir + "/back-%d.png", n));
    EXPECT_EQ(png.width, 3060);
    EXPECT_EQ(png.height, 3960);
    // Two blank pages would also compare equal, so ink is asked for first.
    EXPECT_GT(ink_in(png, 0, 0, png.width, png.height), 0);
    DotDiff diff = compare_pages(png, back);
    EXPECT_EQ(diff.count, 0) << "page " << n << " first at " << diff.first_x << "," << diff.first_y;
  }
}

TEST(Files, TheProgramReadsStandardInputAndWritesThePdfToStandardOutput) {
  std::string dir = scratch_dir("pipe");
  write_file(dir + "/in.prn", two_page_stream());
  std::string preview = "'" + bin_dir() + "/vokri-preview'";
  // Standard output is a pipe here, so the PDF must be written front to back without seeking.
  EXPECT_EQ(shell(preview + " --pdf - <'" + dir + "/in.prn' | cat >'" + dir + "/out.pdf'"), 0);
  EXPECT_EQ(read_file(dir + "/out.pdf").substr(0, 5), "%PDF-");
  EXPECT_EQ(shell(preview + " 2>/dev/null"), 2);
  EXPECT_EQ(shell(preview + " --pdf x.pdf '" + dir + "/missing.prn' 2>/dev/null"), 1);
  EXPECT_EQ(shell(preview + " --png /nonexistent/dir/p%d.png '" + dir + "/in.prn' 2>/dev/null"), 1);
}

// Every file that can't be opened or written is told with the reason.
TEST(Files, EachFailureSaysWhy) {
  std::string dir = scratch_dir("why");
  write_file(dir + "/in.prn", two_page_stream());
  std::string in = " '" + dir + "/in.prn'";
  // /dev/full can be opened and then refuses the bytes, so its two cases fail while writing; the
  // other paths can't be opened at all.
  struct Case {
    std::string args;
    std::string message;
  } cases[] = {
      {"--pdf /dev/full" + in, "vokri-preview: can't write /dev/full: No space left on device\n"},
      {"--pdf - >/dev/full" + in,
       "vokri-preview: can't write the PDF on standard output: No space left on device\n"},
      {"--png /no/such/dir/p%d.png" + in,
       "vokri-preview: can't write /no/such/dir/p1.png: No such file or directory\n"},
      {"--pdf '" + dir + "'" + in, "vokri-preview: can't write " + dir + ": Is a directory\n"},
      {"--pdf x.pdf /no/such.prn",
       "vokri-preview: can't open /no/such.prn: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        shell("'" + bin_dir() + "/vokri-preview' --paper a4 " + c.args + " 2>'" + dir + "/err'"), 1)
        << c.args;
    std::string err = read_file(dir + "/err");
    // Searched for, not compared whole: the 8.5 x 11 form shrinks on A4, and a line about that may
    // stand beside the error.
    EXPECT_NE(err.find(c.message), std::string::npos) << c.args << ": " << err;
  }
  // The pipeline's status is grep's, so 0 means the first line on standard output begins with the
  // usage.
  EXPECT_EQ(shell("'" + bin_dir() + "/vokri-preview' --help | head -1 | grep -q '^usage: '"), 0);
}

}  // namespace
}  // namespace vokri::preview
