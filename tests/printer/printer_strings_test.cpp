/*
 * Pins down what the printing code is built on: the control strings of each printer kind, the
 * conversion from Shift JIS to JIS, and the byte output below them.
 */
#include "tests/support/system_fixture.h"

namespace vokri::testing {
namespace {

TEST(PrinterSequences, BothKindsByteForByte) {
  struct Row {
    int kind;
    std::string init, kanji_in, kanji_out, bit_image;
  };
  const Row rows[] = {
      {PRINTER_NONE, "", "", "", ""},
      {PRINTER_PR201, "\x1b\x63\x31", "\x1b\x4b\x1c\x43", "\x1b\x45", "\x1b\x4a\x30\x30\x33\x30"},
      {PRINTER_ESCP, "\x1b\x40", "\x1c\x26\x1c\x53\x03\x03", "\x1b\x4d\x1c\x2e",
       "\x1b\x2a\x21\x14"},
  };
  for (const Row& r : rows) {
    // The table is indexed by the kind's own value, so the constants and the order of its rows
    // must change together.
    const PrinterSequences& s = printer_sequences[r.kind];
    EXPECT_EQ(s.init, r.init) << r.kind;
    EXPECT_EQ(s.kanji_in, r.kanji_in) << r.kind;
    EXPECT_EQ(s.kanji_out, r.kanji_out) << r.kind;
    EXPECT_EQ(s.bit_image, r.bit_image) << r.kind;
  }
}

TEST(SjisToJis, ConvertsValidCodesAndRejectsOthers) {
  // Worked for 0x889F: lead 0x88 covers JIS rows 0x2F and 0x30, a trail from 0x9F up picks the
  // second, and 0x9F - 0x7E = 0x21. Trail 0x7F is a gap, so 0x8180 follows directly on 0x817E.
  // Codes outside the ranges give 0.
  const std::pair<uint16_t, uint16_t> cases[] = {
      {0x8140, 0x2121}, {0x82A0, 0x2422}, {0x889F, 0x3021}, {0x8ABF, 0x3441}, {0x9FFC, 0x5E7E},
      {0xE040, 0x5F21}, {0xEFFC, 0x7E7E}, {0x8180, 0x2160}, {0x819E, 0x217E}, {0x817F, 0},
      {0x81FD, 0},      {0xA0A0, 0},      {0xF040, 0},      {0x8040, 0},      {0x813F, 0},
      {0xDF40, 0},      {0x0041, 0},
  };
  for (const auto& [code, jis] : cases) EXPECT_EQ(sjis_to_jis(code), jis) << std::hex << code;
}

using PrinterIoTest = SystemTest;

TEST_F(PrinterIoTest, PutsSendsEachByteUpToTheZero) {
  printer_puts(*system, "");
  printer_puts(*system, "a\x1b\xff");
  // A zero byte can only go out through printer_putc, since printer_puts stops at it.
  printer_putc(*system, 0x00);
  EXPECT_EQ(services.printer, std::string("a\x1b\xff\x00", 4));
}

}  // namespace
}  // namespace vokri::testing
