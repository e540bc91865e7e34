// The preview against input that would make it crash, hang, grow or lie:
// sizes the outputs can't hold, inputs that can't be read or are the
// output, streams of ever new commands or of more pages than bytes, and
// names that would reach the terminal as controls.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "tests/preview/preview_fixture.h"

namespace vokri::preview {
namespace {

using namespace testing;
using namespace std::string_literals;

std::string preview() { return "'" + bin_dir() + "/vokri-preview'"; }

TEST(Limits, FormSidesMustHoldADotAndFitACairoPicture) {
  struct Case {
    std::vector<std::string> args;
    std::string error_part;  // "" for none
  } cases[] = {
      {{"--page-length", "92"}, "--page-length 92 is too long: the form can be 91 inches at most"},
      {{"--page-width", "91.03"}, "32767 dots a side"},
      {{"--page-length", "0.0001"}, "--page-length 0.0001 is less than a dot"},
      {{"--page-width", "0.006"}, "less than a dot"},
      {{"--page-length", "nan"}, "bad value for --page-length: nan"},
      {{"--page-length", "inf"}, "bad value"},
      {{"--page-length", "-3"}, "bad value"},
      {{"--max-pages", "0"}, "bad value for --max-pages: 0"},
      {{"--max-pages", "12x"}, "bad value for --max-pages"},
      {{"--page-length", "91"}, ""},
      {{"--page-width", "0.00625"}, ""},
      {{"--page-length", "279.4mm", "--max-pages", "3"}, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), {"--pdf", "a.pdf"});
    std::string error = parse_preview_command(args).error;
    if (c.error_part.empty())
      EXPECT_EQ(error, "") << c.args[0] << " " << c.args[1];
    else
      EXPECT_NE(error.find(c.error_part), std::string::npos) << error;
  }
  PreviewCommand metric = parse_preview_command({"--png", "p", "--page-length", "279.4mm"});
  EXPECT_DOUBLE_EQ(metric.options.page_length_in, 11);
  // The program: exit 2 before anything is read or written.
  std::string dir = scratch_dir("sizes");
  for (const char* option : {"--page-length 92", "--page-width 91.03", "--page-length 0.0001"}) {
    EXPECT_EQ(shell("printf '\\f' | " + preview() + " " + option + " --pdf '" + dir +
                    "/o.pdf' 2>/dev/null"),
              2)
        << option;
  }
  EXPECT_FALSE(std::filesystem::exists(dir + "/o.pdf"));
}

// Callers of the library that skip the command line's checks get the
// nearest size that works, and a page cairo can't hold is an error.
TEST(Limits, TheLibraryHoldsSizesToTheLimits) {
  PreviewOptions tiny;
  tiny.page_length_in = 0.0001;
  tiny.page_width_in = 0;
  tiny.max_pages = 3;
  int handed = 0;
  std::istringstream lines(std::string(100, '\n'));
  std::ostringstream report;
  int64_t pages = render_stream(
      lines, tiny, [&](const PageImage& page, int) { handed += page.width > 0 && page.height > 0; },
      report);
  EXPECT_EQ(handed, 3);
  // 100 lines of 240 units (1/6 inch) on forms of 9 (1/160 inch).
  EXPECT_EQ(pages, 100 * 240 / 9);

  PageImage huge;
  huge.dpi = 360;
  huge.width = 8;
  huge.height = 33120;  // 92 inches
  huge.stride = 1;
  huge.bits.assign(static_cast<size_t>(huge.height), 0x80);
  std::string dir = scratch_dir("huge");
  PdfWriter pdf(dir + "/o.pdf", PaperSheet{});
  pdf.add_page(huge);
  EXPECT_NE(pdf.close().find("cairo can't hold a page of 8 x 33120 dots"), std::string::npos);
}

TEST(Limits, AnInputThatCantBeReadIsAnErrorWithItsReason) {
  std::string dir = scratch_dir("unreadable");
  struct Case {
    std::string input;
    std::string message;
  } cases[] = {
      {dir, "vokri-preview: can't read " + dir + ": Is a directory\n"},
      {"/proc/self/mem", "vokri-preview: can't read /proc/self/mem: Input/output error\n"},
      {dir + "/missing.prn",
       "vokri-preview: can't open " + dir + "/missing.prn: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    PreviewCommand command =
        parse_preview_command({"--pdf", dir + "/o.pdf", "--paper", "letter", c.input});
    std::ostringstream report;
    EXPECT_EQ(run_preview(command, report), 1) << c.input;
    EXPECT_NE(report.str().find(c.message), std::string::npos) << report.str();
  }
  // Standard input a directory: refused before the PDF is made.
  std::filesystem::remove(dir + "/o.pdf");
  EXPECT_EQ(shell(preview() + " --pdf '" + dir + "/o.pdf' < '" + dir + "' 2>'" + dir + "/err'"), 1);
  EXPECT_EQ(read_file(dir + "/err"), "vokri-preview: can't read standard input: Is a directory\n");
  EXPECT_FALSE(std::filesystem::exists(dir + "/o.pdf"));
}

TEST(Limits, AnOutputThatIsTheInputIsRefusedBeforeItIsWritten) {
  std::string dir = scratch_dir("same");
  const std::string stream = "\x1b@A\r\n\x0c";
  const char* const cases[] = {
      "--pdf job.prn job.prn",
      "--pdf link.prn job.prn",  // a hard link: the same file by another name
      "--pdf out.pdf --png page-%d.png page-1.png",
      "--pdf job.prn - < job.prn",
      "--pdf - job.prn >> job.prn",
  };
  for (const char* args : cases) {
    write_file(dir + "/job.prn", stream);
    write_file(dir + "/page-1.png", stream);
    std::filesystem::remove(dir + "/link.prn");
    std::filesystem::create_hard_link(dir + "/job.prn", dir + "/link.prn");
    std::filesystem::remove(dir + "/out.pdf");
    EXPECT_EQ(shell("cd '" + dir + "' && " + preview() + " " + args + " 2>err"), 1) << args;
    EXPECT_NE(read_file(dir + "/err").find(" is the input "), std::string::npos) << args;
    EXPECT_EQ(read_file(dir + "/job.prn"), stream) << args;
    EXPECT_EQ(read_file(dir + "/page-1.png"), stream) << args;
    EXPECT_FALSE(std::filesystem::exists(dir + "/out.pdf")) << args;
  }
  // Another file, and a terminal or pipe on both ends, are no such case.
  EXPECT_EQ(shell("cd '" + dir + "' && " + preview() + " --pdf out.pdf job.prn 2>/dev/null"), 0);
  EXPECT_EQ(shell("cd '" + dir + "' && cat job.prn | " + preview() + " --pdf - | cat >/dev/null"),
            0);
}

// Each new kind of command is told once; a stream of ever new ones is told
// up to a cap and counted after it, so the report (and the set of kinds
// told) stays small.
TEST(Limits, TheReportOfUnknownCommandsIsCapped) {
  std::string stream =
      "\x1b"
      "c1";
  for (int i = 0; i < 20000; ++i) {
    char digits[5] = {'x', static_cast<char>('A' + i % 26), static_cast<char>('A' + i / 26 % 26),
                      static_cast<char>('A' + i / 676), 0};
    stream += "\x1bJ"s + digits;  // ESC J with no count: unknown, each its own
  }
  PreviewOptions options;
  options.kind = PRINTER_PR201;
  Rendered out = render_bytes(stream, options);
  std::istringstream lines(out.report);
  int told = 0;
  std::string line, last;
  while (std::getline(lines, line)) {
    told += line.find("unknown command ESC J") != std::string::npos;
    last = line;
  }
  EXPECT_EQ(told, 100);
  EXPECT_EQ(last,
            "vokri-preview: 19900 more commands the preview can't render, not told (100 "
            "kinds were)");
}

// Streams that make pages faster than they are read: the first pages are
// drawn, the rest only counted, and the count is what drawing them all
// gives.
TEST(Limits, PagesPastTheCapAreCountedAsDrawingThemWould) {
  std::string ann =
      "\x1b@\x1b"
      "A\xff"
      "A\n";
  struct Case {
    const char* what;
    PrinterKind kind;
    std::string stream;
    double length_in;
  } cases[] = {
      {"PC-PR201 lines of 99/120 inch, 239 at a time", PRINTER_PR201,
       "\x1b"
       "c1\x1bT99" +
           std::string(30, ' ') + "\x1f\xff\x0c" + "\x1f\xff\x0c" + "A\x1f\xff",
       11},
      {"ESC/P lines of 4.25 inch, characters between", PRINTER_ESCP, ann + ann + ann + ann, 11},
      {"form feeds, blank and inked pages", PRINTER_ESCP,
       "\x1b@\x0c\x0c"
       "A\x0c\x0c"
       "B\x0c",
       11},
      {"an image across the form's end carries onto the next page", PRINTER_ESCP,
       "\x1b@" + std::string(7, '\n') + "\x1b*\x27\x05\x00" + std::string(15, '\xff') + "\n\n",
       1.25},
      {"many pages in one feed on a short form", PRINTER_ESCP, ann + ann, 0.1},
  };
  for (const Case& c : cases) {
    PreviewOptions options;
    options.kind = c.kind;
    options.page_length_in = c.length_in;
    options.max_pages = 1000000;
    std::istringstream all_in(c.stream);
    std::ostringstream report;
    int drawn = 0;
    int64_t all = render_stream(
        all_in, options, [&](const PageImage&, int) { ++drawn; }, report);
    EXPECT_EQ(all, drawn) << c.what;
    for (int64_t cap : {1, 2, 5}) {
      options.max_pages = cap;
      std::istringstream in(c.stream);
      int handed = 0;
      int64_t counted = render_stream(
          in, options, [&](const PageImage&, int) { ++handed; }, report);
      EXPECT_EQ(counted, all) << c.what << ", cap " << cap;
      EXPECT_EQ(handed, std::min<int64_t>(cap, all)) << c.what << ", cap " << cap;
    }
  }
}

TEST(Limits, TheProgramWritesTheCappedPagesAndTellsTheRest) {
  std::string dir = scratch_dir("cap");
  // 207 bytes of ESC T 99 and US FF: 1,792 pages.
  std::string stream =
      "\x1b"
      "c1\x1bT99";
  while (stream.size() < 207) stream += "\x1f\xff";
  write_file(dir + "/job.prn", stream);
  EXPECT_EQ(shell(preview() + " --max-pages 7 --png '" + dir + "/p-%d.png' '" + dir +
                  "/job.prn' 2>'" + dir + "/err'"),
            1);
  EXPECT_TRUE(std::filesystem::exists(dir + "/p-7.png"));
  EXPECT_FALSE(std::filesystem::exists(dir + "/p-8.png"));
  EXPECT_EQ(read_file(dir + "/err"),
            "vokri-preview: the stream makes 1792 pages; the first 7 are written, the other 1785 "
            "are not (--max-pages)\n");
}

// File names and option words reach standard error through the filter for
// outside text: no escape sequence, BEL or C1 control gets through.
TEST(Limits, NamesInMessagesCantControlTheTerminal) {
  std::string dir = scratch_dir("names");
  std::string hostile =
      "x\x1b]0;owned\x07\xc2\x9b"
      "31m\x9b";
  for (const char* locale : {"C", "C.UTF-8"}) {
    for (const std::string& args :
         {"--pdf o.pdf '" + hostile + "'", "--page-width '" + hostile + "' --pdf o.pdf",
          "--pdf '" + dir + "/no/" + hostile + "' /dev/null", "--pdf o.pdf '" + hostile + "=x'"}) {
      shell("cd '" + dir + "' && LC_ALL=" + locale + " " + preview() + " " + args + " 2>err");
      std::string err = read_file(dir + "/err");
      EXPECT_NE(err.find("vokri-preview: "), std::string::npos) << args;
      EXPECT_EQ(err.find_first_of("\x1b\x07\x9b"), std::string::npos) << locale << ": " << err;
    }
  }
}

}  // namespace
}  // namespace vokri::preview
