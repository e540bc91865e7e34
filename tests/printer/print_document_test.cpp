
/*
 * Runs print_document against recording services and compares the exact bytes sent to each kind of
 * printer. A test sets its text and calls print, which stores the kind in the settings first; the
 * services collect printer bytes, scrolls and a trace that keeps screen and printer output in
 * order. A line goes out as mode string, margin and text, with the mode string again before each
 * one-byte character, and a form feed ends the document.
 */
#include "printer/run/print_document.h"

#include "tests/support/system_fixture.h"

namespace vokri::testing {
namespace {

class PrintDocumentTest : public SystemTest {
 protected:
  PrintDocumentTest() { system->settings.text_mode = MODE_TEXT; }

  void print(int16_t kind) {
    system->settings.printer_kind = kind;
    print_document(*system, system->text.line_table);
  }
};

const std::string kEscpOut = "\x1b\x4d\x1c\x2e";
const std::string kMargin(8, ' ');

TEST_F(PrintDocumentTest, LetterAndKanjiOnBothKinds) {
  // The Shift-JIS pair 8A BF must go out as JIS 34 41: in hex, (8A - 81) x 2 + 22 = 34 and BF - 7E
  // = 41.
  set_text({"A\x8a\xbf\n"});
  print(PRINTER_ESCP);
  EXPECT_EQ(services.printer,
            kEscpOut + kMargin + kEscpOut + "A" + "\x1c\x26\x1c\x53\x03\x03\x34\x41" + "\r\n\x0c");

  // Printer bytes pile up from one print to the next, so the first run's are dropped.
  services.printer.clear();
  print(PRINTER_PR201);
  // The literal is split before A because A is a hex digit and would be read as part of \x45.
  EXPECT_EQ(services.printer, "\x1b\x45" + kMargin +
                                  "\x1b\x45"
                                  "A"
                                  "\x1b\x4b\x1c\x43\x34\x41"
                                  "\r\n\x0c");
}

TEST_F(PrintDocumentTest, ScrollsEachLineInAndDrawsItOnTheBottomTextRow) {
  // The last line has no newline of its own and still gets CR LF.
  set_text({"abc\n", "\n", "\tx"});
  print(PRINTER_ESCP);
  EXPECT_EQ(services.printer, kEscpOut + kMargin + kEscpOut + "a" + kEscpOut + "b" + kEscpOut +
                                  "c\r\n" + kEscpOut + kMargin + "\r\n" + kEscpOut + kMargin +
                                  kEscpOut + "\t" + kEscpOut + "x\r\n\x0c");
  EXPECT_EQ(services.scrolls.size(), 3u);
  // Mode string and margin go out before the scroll, the line's bytes after it.
  auto sent = [](int bytes) {
    std::string marks;
    for (int i = 0; i < bytes; ++i) marks += "{P}";
    return marks;
  };
  // 12 is the mode string's 4 bytes and 8 spaces, 5 a mode string and one character, 3 the CR LF
  // and form feed. The tab is one byte to the printer but eight blanks on screen, and the third
  // line is numbered 2, counted from 0.
  EXPECT_TRUE(services.trace.ends_with(sent(12) +
                                       "{SCROLL}{C 0,20}\x1b[47m\x1b[30m   2\x1b[0m{C 23,0}" +
                                       sent(5) + "        " + sent(5) + "x" + sent(3)))
      << services.trace;
}

TEST_F(PrintDocumentTest, EmptyTextSendsOnlyTheFormFeed) {
  set_text({});
  print(PRINTER_PR201);
  EXPECT_EQ(services.printer, "\x0c");
  EXPECT_TRUE(services.scrolls.empty());
}

TEST_F(PrintDocumentTest, KeyWaitingStopsAfterTheLineAndStaysUnread) {
  set_text({"a\n", "b\n", "c\n"});
  // The answers are used one after each line: no after a, yes after b. So c is left out, but the
  // form feed still goes out.
  services.key_waiting_answers = {false, true};
  services.keys = {'q'};
  print(PRINTER_PR201);
  EXPECT_EQ(services.printer, "\x1b\x45" + kMargin +
                                  "\x1b\x45"
                                  "a\r\n"
                                  "\x1b\x45" +
                                  kMargin +
                                  "\x1b\x45"
                                  "b\r\n\x0c");
  EXPECT_EQ(services.keys.size(), 1u);
  EXPECT_EQ(services.flushes, 0);
}

// The flag starts off whatever it held and carries from line to line.
TEST_F(PrintDocumentTest, HangulStateStartsOffAndRunsOn) {
  system->settings.text_mode = MODE_AN;
  set_marker_style(*system, 0);
  // Kept on, this flag would turn the first line into an image instead of kanji.
  system->text.hangul_on = 1;
  set_text({"\x88\x9f\n", "[:\n", "\x88\x9f\n"});
  print(PRINTER_ESCP);
  std::string kanji = "\x1c\x26\x1c\x53\x03\x03\x30\x21";
  std::string image_header("\x1b\x2a\x21\x14\x00", 5);
  EXPECT_EQ(services.printer.substr(0, 12 + kanji.size()), kEscpOut + kMargin + kanji);
  std::string line2 = kEscpOut + kMargin + image_header;
  size_t at = services.printer.find(line2);
  ASSERT_NE(at, std::string::npos);
  // After the 12 bytes of mode string and margin come a 5-byte header with 20 columns of 3 bytes,
  // CR LF and the form feed, so the match is the last line.
  EXPECT_EQ(services.printer.size(), at + 12 + 65 + 2 + 1);
  EXPECT_EQ(system->text.hangul_on, 1);
}

}  // namespace
}  // namespace vokri::testing
