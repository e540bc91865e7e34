// vokri's own print runs of the samples, rendered: the pages against stored
// pictures, and a printed Hangul glyph against the font it came from.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/preview/preview_fixture.h"

namespace vokri::preview {
namespace {

using namespace testing;

// The printer bytes of `vokri-sim -- OPTION FILE`.
std::string print_run(const std::string& dir, const std::string& option,
                      const std::string& text_file) {
  std::string prn = dir + "/run.prn";
  std::filesystem::remove(prn);
  EXPECT_EQ(shell("'" + bin_dir() + "/vokri-sim' --printer '" + prn + "' -- " + option + " '" +
                  text_file + "'"),
            0);
  return read_file(prn);
}

struct SampleCase {
  const char* sample;
  const char* option;
  const char* reference;
};

// A few pages: Hangul from KS C 5601 and between markers, kanji and
// one-byte text, on both printers. VOKRI_UPDATE_PREVIEW=1 rewrites them.
const SampleCase kSamples[] = {
    {"ks-euc.txt", "-e", "ks-euc-escp.png"},
    {"an-markers.txt", "-2", "an-markers-pr201.png"},
    {"sjis-text.txt", "-e", "sjis-text-escp.png"},
    {"sjis-text.txt", "-2", "sjis-text-pr201.png"},
};

TEST(Samples, PrintRunsLookAsTheStoredPages) {
  std::string dir = scratch_dir("samples");
  bool update = std::getenv("VOKRI_UPDATE_PREVIEW") != nullptr;
  for (const SampleCase& c : kSamples) {
    std::string stream = print_run(dir, c.option, source_dir() + "/samples/" + c.sample);
    Rendered out = render_bytes(stream, PreviewOptions{});
    EXPECT_EQ(out.report, "") << c.sample;
    ASSERT_EQ(out.pages.size(), 1u) << c.sample;
    std::string reference = source_dir() + "/tests/preview/ref/" + c.reference;
    if (update) {
      EXPECT_EQ(write_page_png(reference, out.pages[0]), "");
    }
    DotDiff diff = compare_pages(out.pages[0], read_png(reference));
    EXPECT_EQ(diff.count, 0) << c.reference << ": first at " << diff.first_x << "," << diff.first_y;
  }
}

using GlyphRows = std::array<uint16_t, 16>;

// Slot 986 of the default font, 가: 16 rows, the leftmost dot the most
// significant bit.
GlyphRows ga_glyph() {
  std::string font = read_file(bin_dir() + "/han16.bm");
  GlyphRows rows{};
  for (size_t r = 0; r < 16; ++r) {
    size_t at = 986 * 32 + 2 * r;
    rows[r] = static_cast<uint16_t>(static_cast<uint8_t>(font.at(at)) << 8 |
                                    static_cast<uint8_t>(font.at(at + 1)));
  }
  return rows;
}

bool glyph_dot(const GlyphRows& g, int x, int row) { return (g[row] >> (15 - x)) & 1; }

struct GlyphPrint {
  const char* option;
  int image_x;  // the image's first dot: the line's eight-space margin at 12 cpi
  int image_width;
  // The glyph dot that page dot (x, y) of the image shows, or x -1 for a
  // blank column.
  std::pair<int, int> (*source)(int x, int y);
};

// ESC/P: 20 columns of 1/120 inch (3 dots at 360 dpi), 2 blank each side;
// pins 1/180 inch (2 dots); pin d shows glyph row 2d/3.
std::pair<int, int> escp_source(int x, int y) {
  int column = x / 3 - 2;
  return {column >= 0 && column < 16 ? column : -1, 2 * (y / 2) / 3};
}

// PC-PR201: 30 columns of one dot, 3 blank each side; image column c shows
// glyph column (2c + 1)/3; pin d shows row 2d/3.
std::pair<int, int> pr201_source(int x, int y) {
  int c = x - 3;
  return {c >= 0 && c < 24 ? (2 * c + 1) / 3 : -1, 2 * y / 3};
}

TEST(Samples, APrintedHangulGlyphIsTheFontsGlyphScaledAsThePrinterPrintsIt) {
  std::string dir = scratch_dir("ga");
  write_file(dir + "/ga.txt", "\xb0\xa1\n");
  GlyphRows ga = ga_glyph();
  const GlyphPrint prints[] = {{"-e", 240, 60, escp_source}, {"-2", 106, 30, pr201_source}};
  for (const GlyphPrint& p : prints) {
    Rendered out = render_bytes(print_run(dir, p.option + std::string(" -ks"), dir + "/ga.txt"),
                                PreviewOptions{});
    ASSERT_EQ(out.pages.size(), 1u);
    const PageImage& page = out.pages[0];
    int height = page.dpi == 360 ? 48 : 24;
    EXPECT_EQ(ink_in(page, 0, 0, page.width, page.height),
              ink_in(page, p.image_x, 0, p.image_x + p.image_width, height))
        << p.option << ": ink outside the image";
    int wrong = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < p.image_width; ++x) {
        auto [gx, row] = p.source(x, y);
        bool want = gx >= 0 && glyph_dot(ga, gx, row);
        wrong += page.dot(p.image_x + x, y) != want;
      }
    EXPECT_EQ(wrong, 0) << p.option;
  }
}

}  // namespace
}  // namespace vokri::preview
