#include <gtest/gtest.h>

#include <string>

#include "machine/host/monitor/monitor.h"
#include "machine/pc/pc.h"

namespace vokri {
namespace {

struct QuietHost : PcHost {
  PcKey wait_key() override { throw ProgramEnd{124}; }
  bool key_waiting() override { return false; }
};

class MonitorText : public ::testing::Test {
 protected:
  void write(const std::string& bytes) {
    for (char c : bytes) pc.console_write(static_cast<uint8_t>(c));
  }
  QuietHost host;
  Pc pc{PcConfig{8, 3, 16, 0, 0, false}, host};
};

TEST_F(MonitorText, CellsDecodeFromShiftJis) {
  write("A\x8a\xbf\xb1\\~");  // A, 漢, half-width ア, backslash, tilde
  EXPECT_EQ(decode_text_row(pc, 0), "A\xe6\xbc\xa2\xef\xbd\xb1\\~  ");
  EXPECT_EQ(decode_text_rows(pc),
            (std::vector<std::string>{"A\xe6\xbc\xa2\xef\xbd\xb1\\~  ", "        ", "        "}));
}

TEST_F(MonitorText, BrokenHalvesAndUndecodableBytesShowAsReplacement) {
  const std::string fffd = "\xef\xbf\xbd";
  write("\x8a\xbf");
  pc.bios_set_cursor(0, 0);
  write("x");  // the kanji's trail is left alone
  pc.bios_set_cursor(0, 4);
  write("\x8a");  // a lead whose trail never comes
  pc.bios_set_cursor(0, 6);
  write("\x80");  // no character of the code page
  EXPECT_EQ(decode_text_row(pc, 0), "x" + fffd + "  " + fffd + " " + fffd + " ");
}

TEST_F(MonitorText, ViewPutsEachGlyphOverItsCells) {
  write("ab  \x8a\xbf  ");
  pc.bios_set_cursor(1, 0);
  write("    ");
  const std::string ga = "\xea\xb0\x80", fffd = "\xef\xbf\xbd";
  std::vector<RecognisedGlyph> glyphs = {
      {0, 2, 986, ga},  // two blank cells
      {0, 5, 5, ""},    // over the kanji's trail: no character, and a broken lead
      {1, 0, 987, "\xea\xb0\x81"},
      {1, 7, 1, "x"},  // no room for two cells: ignored
  };
  auto view = view_rows(pc, glyphs);
  EXPECT_EQ(view[0], "ab" + ga + fffd + fffd + " ");
  EXPECT_EQ(view[1], "\xea\xb0\x81" + std::string(6, ' '));
  EXPECT_EQ(view[2], std::string(8, ' '));
}

TEST(MonitorCharset, ConvertsOrRefuses) {
  EXPECT_EQ(convert_to_utf8("EUC-KR", "\xb0\xa1"), "\xea\xb0\x80");
  EXPECT_EQ(convert_to_utf8("CP932", "\x82\xa0"), "\xe3\x81\x82");
  EXPECT_EQ(convert_to_utf8("CP932", "\x82"), std::nullopt);       // cut short
  EXPECT_EQ(convert_to_utf8("EUC-KR", "\xc9\xa1"), std::nullopt);  // no character there
  EXPECT_EQ(convert_to_utf8("NO-SUCH-CHARSET", "a"), std::nullopt);
}

}  // namespace
}  // namespace vokri
