// The PDF's paper: its names and sizes, the locale's default, and the form
// placed on it inside the margin, scaled down only where it would not fit.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "tests/preview/preview_fixture.h"

namespace vokri::preview {
namespace {

using namespace testing;

// Follows a paper from its name to ink on the sheet. The first tests call the parser, the
// placement and the locale's choice directly with tables of cases. The last two write PDFs with
// the program and measure margins and corners on the dots that pdf_pages gets back from
// ghostscript. Papers and placements are in inches, so metric sizes are divided by 25.4, and a dot
// position is inches times the resolution.
constexpr double kA4Width = 210 / 25.4, kA4Height = 297 / 25.4;

TEST(Paper, NamesAndSizes) {
  // An empty name marks a size given in figures. A unit after the second side also holds for a
  // first side without one, so 210x297mm is A4's size, while 100mmx4in gives each side its own.
  // 200 inches is still taken, 201 is not. 0x10x11 is refused, though strtod would read 0x10 as
  // hexadecimal 16.
  struct Case {
    const char* text;
    const char* name;  // nullptr: refused
    double width_in, height_in;
  } cases[] = {
      {"a4", "A4", kA4Width, kA4Height},
      {"Letter", "Letter", 8.5, 11},
      {"LEGAL", "Legal", 8.5, 14},
      {"8.5x11", "", 8.5, 11},
      {"8.5x11in", "", 8.5, 11},
      {"210x297mm", "", kA4Width, kA4Height},
      {"100mmx4in", "", 100 / 25.4, 4},
      {"200x200", "", 200, 200},
      {"a5", nullptr, 0, 0},
      {"201x11", nullptr, 0, 0},
      {"0x11", nullptr, 0, 0},
      {"8.5x", nullptr, 0, 0},
      {"x11", nullptr, 0, 0},
      {"8.5x11cm", nullptr, 0, 0},
      {"infxinf", nullptr, 0, 0},
      {"0x10x11", nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    std::optional<PaperSheet> paper = paper_named(c.text);
    // Ends the test on a mismatch: a paper accepted against expectation would have its name
    // compared with a null pointer below.
    ASSERT_EQ(paper.has_value(), c.name != nullptr) << c.text;
    if (!paper) continue;
    EXPECT_EQ(paper->name, c.name) << c.text;
    EXPECT_NEAR(paper->width_in, c.width_in, 1e-9) << c.text;
    EXPECT_NEAR(paper->height_in, c.height_in, 1e-9) << c.text;
  }
  // The margin comes off both sides: 1 - 2 x 0.5 leaves 0 inches, which is refused.
  struct Words {
    std::vector<std::string> args;
    std::string error;
  } words[] = {
      {{"--paper", "a5"}, "bad value for --paper: a5 (a4, letter, legal, or WxH"},
      {{"--margin", "x"}, "bad value for --margin: x"},
      {{"--paper", "1x1", "--margin", "0.5"},
       "a margin of 0.5 in leaves no room on 1 x 1 in paper"},
      {{"--paper", "letter", "--margin", "6mm"}, ""},
  };
  for (const Words& w : words) {
    std::vector<std::string> args = w.args;
    // A command line without an output is an error in itself, so each case gets one.
    args.insert(args.begin(), {"--pdf", "o.pdf"});
    EXPECT_EQ(parse_preview_command(args).error.substr(0, w.error.size()), w.error);
  }
  EXPECT_NEAR(*parse_preview_command({"--pdf", "o", "--margin", "6.35mm"}).margin_in, 0.25, 1e-9);
}

TEST(Paper, TheFormIsCentredInsideTheMarginAndShrunkOnlyToFit) {
  // The scale is the smaller ratio of room to form, and 1 at most. For 8.5 x 11 on Letter the room
  // is 8 x 10.5, and 8 / 8.5 = 0.941 is less than 10.5 / 11 = 0.955, so the width decides. The
  // form is then 10.353 inches high and starts (11 - 10.353) / 2 = 0.324 inch down.
  struct Case {
    double form_w, form_h;
    PaperSheet paper;
    Placement place;
  } cases[] = {
      // 8 of 8.5 inches wide on Letter; the height has room to spare.
      {8.5, 11, {"Letter", 8.5, 11, 0.25}, {8.0 / 8.5, 0.25, (11 - 11 * 8.0 / 8.5) / 2}},
      {8.5,
       11,
       {"A4", kA4Width, kA4Height, 0.25},
       {(kA4Width - 0.5) / 8.5, 0.25, (kA4Height - 11 * (kA4Width - 0.5) / 8.5) / 2}},
      // The height decides: 13.5 of 14 inches.
      {8.5, 14, {"Letter", 8.5, 11, 0.25}, {10.5 / 14, (8.5 - 8.5 * 10.5 / 14) / 2, 0.25}},
      // A small form keeps its size.
      {4, 6, {"Letter", 8.5, 11, 0.25}, {1, 2.25, 2.5}},
      {8.5, 11, {"", 8.5, 11, 0}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    Placement place = place_form(c.form_w, c.form_h, c.paper);
    EXPECT_NEAR(place.scale, c.place.scale, 1e-9) << c.form_w << "x" << c.form_h;
    EXPECT_NEAR(place.x_in, c.place.x_in, 1e-9) << c.form_w << "x" << c.form_h;
    EXPECT_NEAR(place.y_in, c.place.y_in, 1e-9) << c.form_w << "x" << c.form_h;
  }
}

TEST(Paper, TheLocalesPaperIsTheDefault) {
  struct Case {
    const char* locale;
    // 0 x 0 stands for a locale without a size, and then the region decides: US and CA give
    // Letter, the others here A4. Whole millimetres must match in spite of rounding: 216 x 279 is
    // Letter, which is really 215.9 x 279.4. A size of no known paper gets an empty name.
    int width_mm, height_mm;
    const char* name;
  } cases[] = {
      {"", 0, 0, "A4"},
      {"de_DE.UTF-8", 0, 0, "A4"},
      {"ja_JP.eucJP", 0, 0, "A4"},
      {"en_US.UTF-8", 0, 0, "Letter"},
      {"es_US", 0, 0, "Letter"},
      {"fr_CA.UTF-8@euro", 0, 0, "Letter"},
      {"en_GB.UTF-8", 0, 0, "A4"},
      // A loaded locale's LC_PAPER decides, whatever its name says.
      {"en_US.UTF-8", 210, 297, "A4"},
      {"de_DE.UTF-8", 216, 279, "Letter"},
      {"xx_XX", 216, 356, "Legal"},
      {"xx_XX", 250, 353, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(paper_for_locale(c.locale, c.width_mm, c.height_mm).name, c.name) << c.locale;
  // The program, from the environment.
  std::string dir = scratch_dir("locale");
  // An empty stream will do: the 8.5 x 11 form fits inside the margin of neither A4 nor Letter, so
  // the report names the paper either way.
  std::string preview = "'" + bin_dir() + "/vokri-preview' --pdf '" + dir + "/o.pdf' /dev/null";
  // LC_PAPER and LC_ALL each have to win over LANG. Those runs give LANG the other paper, so a
  // wrong order shows.
  struct Run {
    const char* environment;
    const char* paper;
  } runs[] = {
      {"", "A4"},
      {"LANG=en_US.UTF-8", "Letter"},
      {"LANG=en_US.UTF-8 LC_PAPER=de_DE.UTF-8", "A4"},
      {"LANG=de_DE.UTF-8 LC_ALL=en_CA.UTF-8", "Letter"},
  };
  for (const Run& r : runs) {
    // env -i drops the caller's own locale, which could otherwise choose the paper.
    EXPECT_EQ(
        shell("env -i " + std::string(r.environment) + " " + preview + " 2>'" + dir + "/err'"), 0);
    EXPECT_NE(read_file(dir + "/err").find(std::string(" to fit ") + r.paper + " ("),
              std::string::npos)
        << r.environment << ": " << read_file(dir + "/err");
  }
}

// The PDF's pages rendered back by ghostscript at `dpi`, one picture each.
std::vector<PageImage> pdf_pages(const std::string& dir, const std::string& pdf, int dpi) {
  std::string pattern = dir + "/back-%d.png";
  EXPECT_EQ(shell("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pngmono -r" + std::to_string(dpi) +
                  " -sOutputFile='" + pattern + "' '" + pdf + "'"),
            0);
  std::vector<PageImage> pages;
  // Pages are numbered from 1 without gaps, so the first missing file is the end.
  for (int n = 1; std::filesystem::exists(page_file_name(pattern, n)); ++n) {
    pages.push_back(read_png(page_file_name(pattern, n)));
    // Left in place, pictures of a longer PDF would be counted as pages of a shorter one rendered
    // later in the same directory.
    std::filesystem::remove(page_file_name(pattern, n));
  }
  return pages;
}

// A print run of a thousand lines (Hangul images and text) on A4 and on
// Letter: every dot of every page lies inside the 0.25 inch margin.
TEST(Paper, AThousandLinesPrintInsideTheMarginOnA4AndLetter) {
  std::string dir = scratch_dir("thousand");
  std::ifstream sample(source_dir() + "/samples/ks-euc.txt", std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(sample, line);) lines.push_back(line);
  std::ofstream text(dir + "/letter.txt", std::ios::binary);
  for (int i = 0; i < 1000; ++i) text << lines[static_cast<size_t>(i) % lines.size()] << '\n';
  // Closed here so that buffered lines are in the file before the simulator reads it.
  text.close();
  ASSERT_EQ(shell("'" + bin_dir() + "/vokri-sim' --printer '" + dir + "/run.prn' -- -e '" + dir +
                  "/letter.txt'"),
            0);
  constexpr int kDpi = 144;
  constexpr int kMargin = kDpi / 4;
  struct Case {
    const char* paper;
    // A4 is 1190.6 x 1683.8 dots before rounding; Letter is exactly 8.5 x 144 by 11 x 144.
    int width, height;  // at kDpi
  } cases[] = {{"a4", 1191, 1684}, {"letter", 1224, 1584}};
  for (const Case& c : cases) {
    std::string pdf = dir + "/" + c.paper + ".pdf";
    ASSERT_EQ(shell("'" + bin_dir() + "/vokri-preview' --paper " + c.paper + " --pdf '" + pdf +
                    "' '" + dir + "/run.prn' 2>/dev/null"),
              0);
    std::vector<PageImage> pages = pdf_pages(dir, pdf, kDpi);
    // At six lines an inch an 11 inch form takes 66 lines, so 1000 lines need more than 15 pages.
    ASSERT_GE(pages.size(), 15u) << c.paper;
    int inked = 0;
    for (size_t n = 0; n < pages.size(); ++n) {
      const PageImage& page = pages[n];
      EXPECT_EQ(page.width, c.width) << c.paper;
      EXPECT_EQ(page.height, c.height) << c.paper;
      Box box = ink_box(page);
      // A blank page's box is all -1 and would fail the margin checks. The count of inked pages
      // keeps this skip from hiding a lost print.
      if (box.x0 < 0) continue;
      ++inked;
      EXPECT_GE(box.x0, kMargin) << c.paper << " page " << n + 1;
      EXPECT_GE(box.y0, kMargin) << c.paper << " page " << n + 1;
      // The box ends one past the last inked dot, so it may equal the margin's edge, 1224 - 36 =
      // 1188 on Letter.
      EXPECT_LE(box.x1, page.width - kMargin) << c.paper << " page " << n + 1;
      EXPECT_LE(box.y1, page.height - kMargin) << c.paper << " page " << n + 1;
    }
    EXPECT_GE(inked, 15) << c.paper;
  }
}

// Dots in the form's two far corners land on the corners of the placed
// form: the form is drawn whole, at the scale reported.
TEST(Paper, TheFormsCornersLandWherePlaced) {
  std::string dir = scratch_dir("corners");
  // The length is given because the fifth byte is zero and would cut the string off before its
  // dots.
  std::string column = std::string("\x1b*\x27\x01\x00\xff\xff\xff", 8);  // 1/180 x 24/180 inch
  // The return matters because the next move is relative: from the left edge, 1529 plus the
  // column's own 1 makes 1530/180 = 8.5 inches.
  std::string stream = "\x1b@" + column + "\r";
  stream += std::string("\x1b\\\xf9\x05", 4);  // 1529/180 inch to the right
  // A feed's count is one byte, so the way down is split: 7 x 255 + 171 = 1956.
  for (int i = 0; i < 7; ++i) stream += "\x1bJ\xff";
  stream += "\x1bJ\xab" + column;  // 1956/180 inch down: the column ends at 11 inches
  write_file(dir + "/corners.prn", stream);
  constexpr int kDpi = 144;
  for (const char* paper : {"a4", "letter"}) {
    std::string pdf = dir + "/" + paper + ".pdf";
    ASSERT_EQ(shell("'" + bin_dir() + "/vokri-preview' --paper " + std::string(paper) + " --pdf '" +
                    pdf + "' '" + dir + "/corners.prn' 2>'" + dir + "/err'"),
              0);
    // The program ran without --margin, so this sheet must carry the same default margin for the
    // placements to agree.
    PaperSheet sheet = *paper_named(paper);
    Placement place = place_form(8.5, 11, sheet);
    char said[32];
    // The percentage is cut to a tenth, not rounded: A4's scale of 0.91385 is reported as 91.3%,
    // where printf alone would give 91.4%.
    std::snprintf(said, sizeof said, "scaled to %.1f%%", std::floor(place.scale * 1000) / 10);
    EXPECT_NE(read_file(dir + "/err").find(said), std::string::npos) << read_file(dir + "/err");
    std::vector<PageImage> pages = pdf_pages(dir, pdf, kDpi);
    // The last column ends exactly on the form's lower edge, which must not open a second page.
    ASSERT_EQ(pages.size(), 1u);
    Box box = ink_box(pages[0]);
    // Scaled edges fall between dots, as Letter's top at 0.324 x 144 = 46.6, hence the tolerance
    // of one.
    EXPECT_NEAR(box.x0, place.x_in * kDpi, 1) << paper;
    EXPECT_NEAR(box.y0, place.y_in * kDpi, 1) << paper;
    EXPECT_NEAR(box.x1, (place.x_in + 8.5 * place.scale) * kDpi, 1) << paper;
    EXPECT_NEAR(box.y1, (place.y_in + 11 * place.scale) * kDpi, 1) << paper;
  }
}

}  // namespace
}  // namespace vokri::preview
