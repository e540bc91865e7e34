// Against an outside engine: ghostscript prints PostScript pages into both
// printer languages (its pr201 and lq850 devices) and also renders the same
// pages itself (pngmono at the device's resolution). Our pages from its
// streams must be its pages.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/preview/preview_fixture.h"

namespace vokri::preview {
namespace {

using namespace testing;

// Text, lines and filled shapes at several positions, on two letter pages;
// zero-width lines are one dot wide on any device.
constexpr const char* kPages = R"(%!PS
/Helvetica findfont 24 scalefont setfont
72 700 moveto (Hello vokri 0123) show
/Times-Roman findfont 11 scalefont setfont
300 650 moveto (small print at another place) show
0 setlinewidth 72 600 moveto 540 560 lineto stroke
72 590 moveto 72 400 lineto stroke
3 setlinewidth 100 500 moveto 400 450 lineto stroke
newpath 300 200 moveto 400 200 lineto 350 300 lineto closepath fill
showpage
newpath 306 396 100 0 360 arc fill
newpath 40 40 moveto 80 40 lineto 80 60 lineto 40 60 lineto closepath fill
/Courier findfont 30 scalefont setfont
150 740 moveto (second page) show
0 setlinewidth 100 100 moveto 101 101 lineto 103 100 lineto stroke
showpage
)";

struct Device {
  const char* name;
  int dpi;
};

// Runs ghostscript on the test pages; returns its pages as pictures and
// the printer stream it made.
std::vector<PageImage> ghostscript_pages(const std::string& dir, const Device& device,
                                         std::string& stream) {
  std::string ps = dir + "/pages.ps";
  write_file(ps, kPages);
  std::string gs = "gs -q -dSAFER -dBATCH -dNOPAUSE -sPAPERSIZE=letter -dFIXEDMEDIA ";
  std::string prn = dir + "/" + device.name + ".prn";
  EXPECT_EQ(shell(gs + "-sDEVICE=" + device.name + " -sOutputFile=" + prn + " " + ps), 0)
      << "ghostscript is needed: bash scripts/deps.sh installs it";
  std::string png = dir + "/" + device.name + "-%d.png";
  EXPECT_EQ(shell(gs + "-sDEVICE=pngmono -r" + std::to_string(device.dpi) + " -sOutputFile=" + png +
                  " " + ps),
            0);
  stream = read_file(prn);
  std::vector<PageImage> pages;
  for (int n = 1; std::ifstream(page_file_name(png, n)).good(); ++n)
    pages.push_back(read_png(page_file_name(png, n)));
  return pages;
}

Rendered our_pages(const std::string& stream) {
  PreviewOptions options;  // the kind from the stream, the 8.5 x 11 inch form
  return render_bytes(stream, options);
}

TEST(Ghostscript, Pr201PagesMatchDotForDot) {
  std::string dir = scratch_dir("gs-pr201"), stream;
  std::vector<PageImage> theirs = ghostscript_pages(dir, {"pr201", 160}, stream);
  ASSERT_EQ(theirs.size(), 2u);
  Rendered ours = our_pages(stream);
  EXPECT_EQ(ours.report, "");
  ASSERT_EQ(ours.pages.size(), theirs.size());
  for (size_t i = 0; i < theirs.size(); ++i) {
    DotDiff diff = compare_pages(ours.pages[i], theirs[i]);
    EXPECT_EQ(diff.count, 0) << "page " << i + 1 << ", first at " << diff.first_x << ","
                             << diff.first_y;
  }
}

// Ghostscript's lq850 stream itself leaves out one dot of every horizontal
// run of two or more dots in a row: the one before the run's last. Its
// own rendering has it. So our page is its page less exactly those dots.
PageImage without_next_to_last_dots(const PageImage& page) {
  PageImage out = page;
  for (int y = 0; y < page.height; ++y)
    for (int x = 1; x < page.width; ++x) {
      bool last_but_one =
          page.dot(x - 1, y) && page.dot(x, y) && (x + 1 >= page.width || !page.dot(x + 1, y));
      if (!last_but_one) continue;
      out.bits[static_cast<size_t>(y) * out.stride + (x - 1) / 8] &=
          static_cast<uint8_t>(~(0x80 >> ((x - 1) % 8)));
    }
  return out;
}

TEST(Ghostscript, Lq850PagesMatchButForTheDotsItsStreamLeavesOut) {
  std::string dir = scratch_dir("gs-lq850"), stream;
  std::vector<PageImage> theirs = ghostscript_pages(dir, {"lq850", 360}, stream);
  ASSERT_EQ(theirs.size(), 2u);
  Rendered ours = our_pages(stream);
  EXPECT_EQ(ours.report, "");
  ASSERT_EQ(ours.pages.size(), theirs.size());
  for (size_t i = 0; i < theirs.size(); ++i) {
    DotDiff diff = compare_pages(ours.pages[i], without_next_to_last_dots(theirs[i]));
    EXPECT_EQ(diff.count, 0) << "page " << i + 1 << ", first at " << diff.first_x << ","
                             << diff.first_y;
  }
}

}  // namespace
}  // namespace vokri::preview
