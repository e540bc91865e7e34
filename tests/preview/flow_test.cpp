// Pages as continuous paper makes them, the kind of a stream, and what is
// reported about commands the preview does not render.
#include <gtest/gtest.h>

#include "tests/preview/preview_fixture.h"

namespace vokri::preview {
namespace {

using testing::render_bytes;
using namespace std::string_literals;

// Renders whole streams and checks how they split into pages, which printer language is detected
// and which problems are reported. A single column of 24 pins, 2 dots wide and 48 high at 360 dots
// an inch, serves as the mark, so page breaks and lost commands show up as positions or exact
// counts of inked dots. The s suffix matters: the count's high byte is zero and would end a plain
// literal.
const std::string kColumn = "\x1b*\x27\x01\x00\xff\xff\xff"s;  // ESC * 39, one column

// Fixes the language so that these tests do not depend on detection; the form keeps its default
// size unless a test changes it.
PreviewOptions escp() {
  PreviewOptions options;
  options.kind = PRINTER_ESCP;
  return options;
}

TEST(PageFlow, AThousandLinesShowTheirPageBreaks) {
  std::string stream = "\x1b@";
  // The carriage return is needed because a line feed alone leaves the head where the column
  // ended, and the marks would drift to the right.
  for (int i = 0; i < 1000; ++i) stream += kColumn + "\r\n";
  testing::Rendered out = render_bytes(stream, escp());
  // 66 lines of 1/6 inch on an 11-inch form: line 66 is the top of page 2.
  ASSERT_EQ(out.pages.size(), 16u);
  EXPECT_EQ(testing::ink_box(out.pages[1]).y0, 0);
  // Lines are 60 dots apart and a mark is 48 high, so marks never overlap: 66 x 48 x 2 = 6336
  // dots.
  EXPECT_EQ(testing::ink_in(out.pages[0], 0, 0, 2, 3960), 66 * 48 * 2);
  // Fifteen full pages take 990 lines, which leaves 10 marks, 960 dots, for the last page.
  EXPECT_EQ(testing::ink_in(out.pages[15], 0, 0, 2, 3960), (1000 - 15 * 66) * 48 * 2);
}

TEST(PageFlow, AnImageAcrossTheFormsEndGoesOnOnTheNextPage) {
  // ESC J 7 x 255 + 194 = 1979/180 inch: row 3958 of the form's 3960.
  std::string stream = "\x1bJ\xff\x1bJ\xff\x1bJ\xff\x1bJ\xff\x1bJ\xff\x1bJ\xff\x1bJ\xff\x1bJ\xc2";
  stream += kColumn;
  testing::Rendered out = render_bytes(stream, escp());
  ASSERT_EQ(out.pages.size(), 2u);
  EXPECT_EQ(testing::ink_box(out.pages[0]).y0, 3958);
  // Only rows 3958 and 3959 are left on the form, 2 dots wide each; the other 46 of the 48 rows
  // open the next page.
  EXPECT_EQ(testing::ink_in(out.pages[0], 0, 0, 2, 3960), 2 * 2);
  EXPECT_EQ(testing::ink_box(out.pages[1]).y1, 46);
}

TEST(PageFlow, FormFeedsAndTheFormLength) {
  struct Case {
    const char* what;
    std::string stream;
    double length_in;
    // Line feeds are 60 dots here, so 66 of them reach exactly 3960, the end of an 11-inch form,
    // and 72 reach 4320, the end of a 12-inch one.
    size_t pages;
  } cases[] = {
      {"nothing printed: the blank first page", "\x1b@", 11, 1},
      {"a form feed ejects the page", "\x1b@\x0c", 11, 1},
      {"two form feeds: one more page", "\x1b@\x0c\x0c", 11, 2},
      {"a form feed after the flow has begun a page ejects nothing more",
       std::string(66, '\n') + "\x0c", 11, 1},
      {"a 12-inch form holds 72 lines", std::string(72, '\n') + kColumn, 12, 2},
      {"an 11-inch form holds 66", std::string(71, '\n') + kColumn, 11, 2},
  };
  for (const Case& c : cases) {
    PreviewOptions options = escp();
    options.page_length_in = c.length_in;
    testing::Rendered out = render_bytes(c.stream, options);
    EXPECT_EQ(out.pages.size(), c.pages) << c.what;
    // EXPECT lets the loop go on after a wrong count, so an empty result must not be indexed.
    if (!out.pages.empty()) {
      EXPECT_EQ(out.pages[0].height, c.length_in * 360) << c.what;
    }
  }
}

TEST(Kind, TakenFromTheStreamsFirstCommands) {
  struct Case {
    std::string start;
    PrinterKind kind;
  } cases[] = {
      {"\x1b@\x1bM", PRINTER_ESCP},           {"\x1b\x63\x31\x1b\x45", PRINTER_PR201},
      {"  \x1c&\x1cS\x03\x03", PRINTER_ESCP}, {"ab\x1b*\x21", PRINTER_ESCP},
      {"ab\x1bK\x1c\x43", PRINTER_PR201},     {"\x1bJ0030", PRINTER_PR201},
      {"plain text", PRINTER_ESCP},
  };
  for (const Case& c : cases) {
    auto bytes = reinterpret_cast<const uint8_t*>(c.start.data());
    EXPECT_EQ(detect_kind({bytes, c.start.size()}), c.kind) << c.start;
  }
  // The kind is left unset here, so the resolution of the page shows which language the renderer
  // picked. Even a stream that prints nothing yields a first page to look at.
  PreviewOptions detected;
  EXPECT_EQ(render_bytes("\x1b\x63\x31", detected).pages[0].dpi, 160);
  EXPECT_EQ(render_bytes("\x1b@", detected).pages[0].dpi, 360);
}

TEST(Problems, AnUnknownCommandIsToldOnceAndTheRestRenders) {
  std::string stream = "\x1b@\x1b~" + kColumn + "\x1b~" + kColumn;
  testing::Rendered out = render_bytes(stream, escp());
  // ESC @ fills offsets 0 and 1. The second ESC ~, at offset 12, adds no line to the report.
  EXPECT_EQ(out.report, "vokri-preview: unknown command ESC ~ (1B 7E) at offset 2, not rendered\n");
  ASSERT_EQ(out.pages.size(), 1u);
  // Both marks stand side by side, 4 dots wide in all, so neither unknown command swallowed bytes
  // of the column after it.
  EXPECT_EQ(testing::ink_in(out.pages[0], 0, 0, 4, 48), 2 * 2 * 48);
}

TEST(Problems, ACommandCutOffByTheStreamsEndIsTold) {
  struct Case {
    PrinterKind kind;
    std::string stream;
    const char* report;
  } cases[] = {
      {PRINTER_ESCP, "\x1b*\x27\x05\x00\xff\xff\xff\xff"s,
       "vokri-preview: the stream ends inside ESC * (1B 2A) at offset 0\n"},
      {PRINTER_ESCP, "ab\x1b", "vokri-preview: the stream ends inside ESC (1B) at offset 2\n"},
      {PRINTER_ESCP, "\x1c&\x30",
       "vokri-preview: the stream ends inside the kanji that begins 0 (30) at offset 2\n"},
      {PRINTER_PR201, "\x1bJ00",
       "vokri-preview: the stream ends inside ESC J 0 0 (1B 4A 30 "
       "30) at offset 0\n"},
      {PRINTER_PR201, "\x1f", "vokri-preview: the stream ends inside US (1F) at offset 0\n"},
  };
  for (const Case& c : cases) {
    PreviewOptions options;
    options.kind = c.kind;
    testing::Rendered out = render_bytes(c.stream, options);
    EXPECT_EQ(out.report, c.report);
    EXPECT_EQ(out.pages.size(), 1u);
  }
  // What came before the cut is on the page.
  testing::Rendered cut = render_bytes("\x1b*\x27\x05\x00\xff\xff\xff\xff"s, escp());
  // Five columns are announced but four bytes follow: one whole column of 24 pins, then 8 pins of
  // the next. Each pin inks 2 x 2 dots, 96 + 32 = 128 in all.
  EXPECT_EQ(testing::ink_in(cut.pages[0], 0, 0, 10, 48), 2 * 2 * 24 + 2 * 2 * 8);
}

TEST(Problems, CommandsThatOnlyChangeHowTextLooksAreReadAndTold) {
  // Bold twice, a form length in inches, double-width kanji: then a column.
  std::string stream =
      "\x1b"
      "E\x1b"
      "E\x1b"
      "C"s +
      '\0' + "\x0c\x1cW\x01" + kColumn;
  testing::Rendered out = render_bytes(stream, escp());
  // The second ESC E, at offset 2, is not told again. ESC C takes the zero and 0Ch as arguments,
  // which puts FS W at offset 8.
  EXPECT_EQ(out.report,
            "vokri-preview: command ESC E (1B 45) at offset 0 has no effect in the preview\n"
            "vokri-preview: command ESC C (1B 43) at offset 4 has no effect in the preview\n"
            "vokri-preview: command FS W (1C 57) at offset 8 has no effect in the preview\n");
  // Had 0Ch been read as a form feed, the column would be on a second page.
  ASSERT_EQ(out.pages.size(), 1u);
  EXPECT_EQ(testing::ink_box(out.pages[0]).x0, 0);
}

// Repeats are dropped per command: ESC z at offset 3 stays silent after the one at 0, while the
// control code between them gets its own line.
TEST(Problems, UnknownPr201CommandsAndControls) {
  PreviewOptions options;
  options.kind = PRINTER_PR201;
  testing::Rendered out = render_bytes("\x1bz\x0e\x1bz", options);
  EXPECT_EQ(out.report,
            "vokri-preview: unknown command ESC z (1B 7A) at offset 0, not rendered\n"
            "vokri-preview: unknown command 0x0E (0E) at offset 2, not rendered\n");
}

}  // namespace
}  // namespace vokri::preview
