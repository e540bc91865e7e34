#include "machine/host/terminal/line_mode.h"

#include <gtest/gtest.h>

#include <string>

namespace vokri {
namespace {

std::string convert(LineModeConverter& converter, const std::string& bytes) {
  std::string out;
  for (char c : bytes) out += converter.feed(static_cast<uint8_t>(c));
  return out;
}

TEST(TerminalLineMode, ShiftJisBecomesUtf8) {
  LineModeConverter converter("UTF-8");
  // "Usage" line, a kanji, half-width katakana, the backslash byte.
  EXPECT_EQ(convert(converter, "Usage  : VOKRI\n"), "Usage  : VOKRI\n");
  EXPECT_EQ(convert(converter, "\x8a\xbf\xb1\x5c\n"), "\xe6\xbc\xa2\xef\xbd\xb1\\\n");
}

TEST(TerminalLineMode, DoubleByteCharacterSplitAcrossWrites) {
  LineModeConverter converter("UTF-8");
  EXPECT_EQ(converter.feed(0x83), "");              // a lead byte waits for its trail
  EXPECT_EQ(converter.feed(0x74), "\xe3\x83\x95");  // フ
  EXPECT_EQ(converter.feed(0x8a), "");
  EXPECT_EQ(converter.finish(), "?");  // no trail ever came
}

TEST(TerminalLineMode, ControlBytesNeverReachTheTerminal) {
  LineModeConverter converter("UTF-8");
  struct Case {
    std::string in, out;
  } cases[] = {
      {"a\tb\r\n", "a\tb\r\n"},          // kept
      {"\x07\x08\x7f\x01", "^G^H^?^A"},  // shown, not obeyed
      {"\x1b[2J\x1b[47mX\x1b"
       "cY",
       "XY"},                   // escape sequences consumed, as the console does
      {"\x1b\nZ", "\nZ"},       // a lone ESC before a line feed
      {"\x80\xa0\xfd", "???"},  // bytes CP932 has no character for
      {"\x81\x0a", "?\n"},      // broken pair: the line feed still counts
      {"\xf0\x40", "?"},        // user-defined area: private use
  };
  for (const Case& c : cases) {
    EXPECT_EQ(convert(converter, c.in), c.out) << c.in;
    EXPECT_EQ(converter.finish(), "");
  }
}

TEST(TerminalLineMode, CharactersTheLocaleLacksBecomeQuestionMarks) {
  LineModeConverter converter("ANSI_X3.4-1968");  // the C locale's
  EXPECT_EQ(convert(converter, "ok \x8a\xbf!\n"), "ok ?!\n");
}

}  // namespace
}  // namespace vokri
