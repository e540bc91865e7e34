// Bad characters: the message, the exit code and exactly what was written
// before them; with --replace, U+FFFD (or '?') and the count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/convert/convert_run.h"

namespace vokri::testing {
namespace {

// One row serves both tables below. The loops put "f.txt:" before message and a line feed after
// it, so message starts with the line number, counted from 1, while offsets count input bytes from
// 0.
struct BadCase {
  const char* what;
  // A std::string can hold a zero byte, but a bare literal would end there, so the "zero byte" row
  // gives its length of 3.
  std::string bytes;
  std::vector<std::string> words;
  std::string message;  // after "f.txt:"
  // UTF-8 when a legacy form is read, raw legacy bytes when --to writes one.
  std::string written;
};

// Offsets belong to the file, not to the converted text. In "ab\r\ncd\r\n\xa0" the bad byte is at
// 8 although two CRs never reach the output. A bad pair is reported at its lead, and a marker
// counts too: in "\x87\x40[:\x87\x40" the second pair starts at 4.
TEST(BadBytes, StopWithTheLineOffsetAndByteAfterWritingWhatCameBefore) {
  const std::vector<BadCase> cases = {
      {"KS single byte",
       "0123456789\n\xff",
       {"-ks"},
       "2: invalid byte 0xff at offset 11",
       "0123456789\n"},
      {"offsets count the dropped CRs",
       "ab\r\ncd\r\n\xa0",
       {"-ks"},
       "3: invalid byte 0xa0 at offset 8",
       "ab\ncd\n"},
      {"KS lead with a trail outside the standard",
       "\xb0\xa1\xb1\x41",
       {"-ks"},
       "1: invalid pair 0xb1 0x41 at offset 2",
       "가"},
      {"KS code the table lacks",
       "x\xa2\xe6",
       {"-ks"},
       "1: invalid pair 0xa2 0xe6 at offset 1",
       "x"},
      {"lead at the end", "x\xb0", {"-ks"}, "1: lead byte 0xb0 without its trail at offset 1", "x"},
      {"lead before a line feed",
       "x\x82\ny",
       {"-an"},
       "1: lead byte 0x82 without its trail at offset 1",
       "x"},
      {"zero byte", std::string("a\0b", 3), {"-an"}, "1: invalid byte 0x00 at offset 1", "a"},
      {"Shift_JIS pair with no character",
       "\x82\xa0\x85\x40",
       {"-an"},
       "1: invalid pair 0x85 0x40 at offset 2",
       "あ"},
      {"lead 0x80 begins a pair", "\x80\x40", {"-an"}, "1: invalid pair 0x80 0x40 at offset 0", ""},
      {"single byte 0xa0", "\xa0", {"-kw"}, "1: invalid byte 0xa0 at offset 0", ""},
      {"KW code outside the table",
       "\x82\x9f\x84\xa5",
       {"-kw"},
       "1: Hangul code 0x84a5 outside the code block table at offset 2",
       "ㄱ"},
      {"marked code outside the table, on the next line",
       "[:\x88\x9f\n\x81\x7f:]",
       {"-an"},
       "2: Hangul code 0x817f outside the code block table at offset 5",
       "가\n"},
      {"the same pair is Japanese outside the markers",
       "\x87\x40[:\x87\x40",
       {"-an"},
       "1: Hangul code 0x8740 outside the code block table at offset 4",
       "①"},
  };
  for (const BadCase& c : cases) {
    ConvertResult r = convert_bytes(c.bytes, c.words);
    EXPECT_EQ(r.code, 1) << c.what;
    // The whole of standard error is compared, so a second message after the first bad character
    // would fail the row.
    EXPECT_EQ(r.err, "f.txt:" + c.message + "\n") << c.what;
    EXPECT_EQ(r.out, c.written) << c.what;
  }
}

TEST(BadBytes, ReplaceGivesOneReplacementEachAndTheCount) {
  // The literals are split because b and c are hex digits and would be taken into the escape
  // before them. The four replacements are for 0xff, the pair 0xb1 0x41, the lead before the line
  // feed and the lead at the end. The line feed itself survives.
  ConvertResult r = convert_bytes(
      "a\xff"
      "b\xb1\x41"
      "c\xb0\n\xb0",
      {"-ks", "--replace"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "a\uFFFDb\uFFFDc\uFFFD\n\uFFFD");
  EXPECT_EQ(r.err, "f.txt: 4 bad characters replaced\n");
  // A bad pair's trail is never read again as a character of its own.
  ConvertResult pair = convert_bytes("[:\x88:]x", {"-an", "--replace"});
  // 0x88 takes the colon as its trail, so ":]" is no longer there to be seen as an off-marker and
  // the bracket comes out as text.
  EXPECT_EQ(pair.out, "\uFFFD]x");
}

TEST(BadBytes, NothingOfALaterFileAfterAnError) {
  TempFile good("\xb0\xa1", "g.txt");
  TempFile bad("\xff", "b.txt");
  // The bad file has to come first: the empty output then shows that the run ended there and never
  // went on to g.txt.
  ConvertResult r = convert_args({"-ks", bad.path(), good.path()});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "");
}

// Offsets here count UTF-8 bytes. A two-character marker is reported at its second character, when
// the first has already been written: in "x:]" the bracket is at 2 and "x:" is the output. With -o
// the marker is the single "]", so "a]" stops at 1 with just "a" written.
TEST(BadBytes, WritingStopsAtWhatTheFormCantHold) {
  const std::vector<BadCase> cases = {
      {"no euro in KS C 5601",
       "a\xe2\x82\xac",
       {"--to", "ks"},
       "1: U+20AC can't be written in the ks form at offset 1",
       "a"},
      {"no half-width katakana in kw",
       "x\n\xef\xbd\xb1",
       {"--to", "kw"},
       "2: U+FF71 can't be written in the kw form at offset 2",
       "x\n"},
      {"invalid UTF-8", "a\xff", {"--to", "ks"}, "1: invalid UTF-8 byte 0xff at offset 1", "a"},
      {"overlong UTF-8", "\xc0\xaf", {"--to", "an"}, "1: invalid UTF-8 byte 0xc0 at offset 0", ""},
      {"Ctrl-Z would end the text",
       "a\x1a",
       {"--to", "ks"},
       "1: U+001A can't be written in the ks form at offset 1",
       "a"},
      {"Ctrl-Z would end the text in an, too",
       "a\x1a",
       {"--to", "an"},
       "1: U+001A can't be written in the an form at offset 1",
       "a"},
      {"an off-marker in the text",
       "x:]",
       {"--to", "an"},
       "1: marker characters \":]\" in the text at offset 2",
       "x:"},
      {"an on-marker outside a stretch",
       "\xea\xb0\x80[:",
       {"--to", "an"},
       "1: marker characters \"[:\" in the text at offset 4",
       "[:\x88\x9f:]["},
      {"style 1 bracket",
       "a]",
       {"--to", "an", "-o"},
       "1: marker characters \"]\" in the text at offset 1",
       "a"},
      {"an off-marker inside a stretch",
       "\xea\xb0\x80:]\xea\xb0\x81",
       {"--to", "an"},
       "1: marker characters \":]\" in the text at offset 4",
       "[:\x88\x9f:]:"},
  };
  for (const BadCase& c : cases) {
    ConvertResult r = convert_bytes(c.bytes, c.words);
    EXPECT_EQ(r.code, 1) << c.what;
    EXPECT_EQ(r.err, "f.txt:" + c.message + "\n") << c.what;
    // A Hangul stretch is closed even when the run stops soon after it: the last row ends with the
    // off-marker and then the plain colon.
    EXPECT_EQ(r.out, c.written) << c.what;
  }
}

TEST(BadBytes, WritingWithReplaceUsesQuestionMarks) {
  // The euro sign, the bracket that would complete ":]" and the invalid 0xff are the three
  // replaced. The colon stays, since alone it is no marker.
  ConvertResult r = convert_bytes("a\xe2\x82\xac:]\xff\n", {"--to", "an", "--replace"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "a?:??\n");
  EXPECT_EQ(r.err, "f.txt: 3 bad characters replaced\n");
}

}  // namespace
}  // namespace vokri::testing
