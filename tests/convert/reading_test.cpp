// The converter's reading of every sample in every form, round trips
// through the legacy forms, and EUC-KR exactly as iconv reads it.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

#include "tests/convert/convert_run.h"

namespace vokri::testing {
namespace {

// A sample's name is used twice: for the legacy file in samples/ and for its expected reading in
// samples/utf8/. Empty words leave the choice of form to the converter.
struct SampleCase {
  const char* sample;
  std::vector<std::string> words;
};

// Several samples appear both with and without their mode option. Both rows are compared with the
// same UTF-8 file, so detection and the explicit option must give the same reading. The list is
// built on the first call and the reference stays valid afterwards.
const std::vector<SampleCase>& sample_cases() {
  static const std::vector<SampleCase> cases = {
      {"ks-euc.txt", {}},         {"ks-euc.txt", {"-ks"}},     {"kw-codes.txt", {"-kw"}},
      {"an-markers.txt", {}},     {"an-markers.txt", {"-an"}}, {"an-brackets.txt", {"-o"}},
      {"an-braces.txt", {"-jh"}}, {"sjis-text.txt", {}},       {"sjis-text.txt", {"-an", "-o"}},
  };
  return cases;
}

// Each word is followed by a blank, so a sample name can be streamed straight after the result:
// "--to", "ks" gives "--to ks ".
std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const auto& w : words) out += w + " ";
  return out;
}

TEST(Reading, EverySampleReadsAsItsKnownUnicode) {
  for (const SampleCase& c : sample_cases()) {
    std::vector<std::string> args = c.words;
    args.push_back(sample_path(c.sample));
    ConvertResult r = convert_args(args);
    EXPECT_EQ(r.code, 0) << c.sample << r.err;
    EXPECT_EQ(r.out, read_file(sample_path(std::string("utf8/") + c.sample)))
        << joined(c.words) << c.sample;
  }
}

// convert_args passes -1 for the input descriptor, so this test calls run_converter itself with an
// open file in its place. The word "-" stands for that descriptor, and its text follows the first
// file's with nothing in between.
TEST(Reading, FilesInTurnAndStandardInput) {
  TempFile input("\xb0\xa1\n", "in.txt");
  int fd = ::open(input.path().c_str(), O_RDONLY);
  StringSink out;
  std::ostringstream err;
  int code = convert::run_converter({"-ks", sample_path("ks-euc.txt"), "-"}, out, err, fd);
  ::close(fd);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(out.text, read_file(sample_path("utf8/ks-euc.txt")) + "가\n");
}

// Several rows pin an order of steps. CRs go before bytes are paired, so 0xb0 CR 0xa1 is still one
// character. Ctrl-Z ends the text before the two 0xff behind it could be reported as errors. The
// pair 0x88 0x9f is 가 inside the markers and 亜 outside them, so the marker state has to be known
// before a pair is looked up.
TEST(Reading, WholeLinesTabsCarriedHangulAndTheLastLine) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> words;
    std::string utf8;
  };
  const std::string long_line(300, 'a');
  const std::vector<Case> cases = {
      {"a line longer than the screen stays whole",
       long_line + "\xb0\xa1\n",
       {"-ks"},
       long_line + "가\n"},
      {"a pair at the screen's edge is not cut",
       std::string(79, 'a') + "\x82\xa0\n",
       {"-an"},
       std::string(79, 'a') + "あ\n"},
      {"tabs kept", "\t\xb0\xa1\tx", {"-ks"}, "\t가\tx"},
      {"Hangul on carries to the next line", "[:\x88\x9f\n\x88\xa0:]\x82\xa0", {"-an"}, "가\n각あ"},
      {"on-marker while on is text", "[:\x88\x9f[:\x88\xa0:]", {"-an"}, "가[:각"},
      {"off-marker while off is hidden", "a:]b", {"-an"}, "ab"},
      {"alternate markers", "\x81\x6d:\x88\x9f:\x81\x6e", {"-an"}, "가"},
      {"markers are text in KW", "[:\x88\x9f:]", {"-kw"}, "[:가:]"},
      {"CR dropped, also inside a pair", "a\r\n\xb0\r\xa1\r\n", {"-ks"}, "a\n가\n"},
      {"Ctrl-Z ends the text", "a\n\x1a\xff\xff", {"-ks"}, "a\n"},
      {"half-width katakana", "\xb1\xb2", {"-an"}, "ｱｲ"},
      {"KW single bytes as Shift_JIS reads them", "\xb1\x88\x9f", {"-kw"}, "ｱ가"},
      {"Japanese pairs outside the markers", "\x88\x9f[:\x88\x9f:]", {"-an"}, "亜가"},
  };
  for (const Case& c : cases) {
    ConvertResult r = convert_bytes(c.bytes, c.words);
    EXPECT_EQ(r.code, 0) << c.what << ": " << r.err;
    EXPECT_EQ(r.out, c.utf8) << c.what;
  }
}

// Characters each form holds: Korean for all of them, Japanese beside it
// for the marker form.
TEST(Reading, RoundTripsThroughEveryForm) {
  struct Case {
    // A marker style given to `to` has to be repeated in `back`, because the reader must look for
    // the same markers that the writer put in.
    std::vector<std::string> to, back;
    const char* reading;
  };
  const std::vector<Case> cases = {
      {{"--to", "ks"}, {"-ks"}, "ks-euc.txt"},
      {{"--to", "kw"}, {"-kw"}, "ks-euc.txt"},
      {{"--to", "an"}, {"-an"}, "ks-euc.txt"},
      {{"--to", "an", "-o"}, {"-an", "-o"}, "ks-euc.txt"},
      {{"--to", "an", "-jh"}, {"-an", "-jh"}, "ks-euc.txt"},
      {{"--to", "an"}, {"-an"}, "an-markers.txt"},
      {{"--to", "an", "-o"}, {"-an", "-o"}, "an-brackets.txt"},
      {{"--to", "an", "-jh"}, {"-an", "-jh"}, "an-braces.txt"},
      {{"--to", "an"}, {"-an"}, "sjis-text.txt"},
  };
  for (const Case& c : cases) {
    std::string utf8 = read_file(sample_path(std::string("utf8/") + c.reading));
    ConvertResult there = convert_bytes(utf8, c.to);
    // An assertion, since output cut short by an error would only bring a second, misleading
    // failure when read back.
    ASSERT_EQ(there.code, 0) << joined(c.to) << c.reading << ": " << there.err;
    ConvertResult back = convert_bytes(there.out, c.back);
    EXPECT_EQ(back.code, 0) << back.err;
    EXPECT_EQ(back.out, utf8) << joined(c.to) << c.reading;
  }
}

// A stretch runs from the first Hangul of a line to the last one that has only ASCII between, so
// the blanks and the "[:" before 각 stay inside, while the "!" after it falls outside. "[:" can
// stand there because the reader takes an on-marker as text while Hangul is on. The next line
// opens a stretch of its own.
TEST(Reading, MarkerFormKeepsAsciiBetweenHangulInsideAndClosesAtLineEnd) {
  ConvertResult r = convert_bytes("가 [: 각!\n가", {"--to", "an"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "[:\x88\x9f [: \x88\xa0:]!\n[:\x88\x9f:]");
  ConvertResult jh = convert_bytes("あ가 각x", {"--to", "an", "-jh"});
  EXPECT_EQ(jh.out, "\x82\xa0{\x88\x9f \x88\xa0}x");
}

// The opposite direction to the round trips: the known reading must give back the original legacy
// bytes. The marker form could not promise this, as "[:" and 0x81 0x6d with a colon both turn
// Hangul on and read alike.
TEST(Reading, SamplesWriteBackByteForByte) {
  struct Case {
    std::vector<std::string> to;
    const char* sample;
  };
  for (const Case& c :
       std::vector<Case>{{{"--to", "ks"}, "ks-euc.txt"}, {{"--to", "kw"}, "kw-codes.txt"}}) {
    ConvertResult r = convert_bytes(read_file(sample_path(std::string("utf8/") + c.sample)), c.to);
    EXPECT_EQ(r.out, read_file(sample_path(c.sample))) << c.sample;
  }
}

std::string iconv_euc_kr(const std::string& bytes) {
  iconv_t cd = iconv_open("UTF-8", "EUC-KR");
  // A two-byte character becomes at most three bytes of UTF-8 and ASCII stays one byte, so twice
  // the input is room enough.
  std::string out(bytes.size() * 2 + 16, '\0');
  char* in = const_cast<char*>(bytes.data());
  size_t in_left = bytes.size(), out_left = out.size();
  char* put = out.data();
  size_t result = iconv(cd, &in, &in_left, &put, &out_left);
  iconv_close(cd);
  // This text can't equal a real reading, so a failed conversion shows up as a mismatch in the
  // caller.
  if (result == static_cast<size_t>(-1)) return "iconv failed";
  out.resize(out.size() - out_left);
  return out;
}

// Every KS C 5601 character and every ASCII byte the text can hold.
TEST(Reading, ValidEucKrReadsExactlyAsIconvReadsIt) {
  // The loop leaves out zero, which is an invalid byte to the converter, CR, which it drops, and
  // Ctrl-Z, which ends its text. iconv passes all three through, so the two readings would differ.
  std::string text;
  for (int b = 1; b < 0x80; ++b)
    if (b != 0x0D && b != 0x1A) text += static_cast<char>(b);
  text += '\n';
  int count = 0;
  for (const CodeBlock& block : builtin_code_block_table()) {
    // A block starting at 0 marks the end of the table.
    if (block.start == 0) break;
    // Both ends of a block belong to it. The counter is wider than the 16-bit codes, so it can't
    // wrap around at the end of a block.
    for (unsigned code = block.start; code <= block.end; ++code, ++count) {
      uint16_t ks = sjis_form_to_ks(static_cast<uint16_t>(code));
      text += static_cast<char>(ks >> 8);
      text += static_cast<char>(ks & 0xFF);
      if (count % 40 == 39) text += "\n";
    }
  }
  // Without this count, a table that ended early would leave little text to compare and the test
  // would still pass.
  ASSERT_EQ(count, 8224);
  ConvertResult r = convert_bytes(text, {"-ks"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, iconv_euc_kr(text));
}

TEST(Reading, HelpVersionAndUnusableWords) {
  EXPECT_EQ(convert_args({"--help"}).code, 0);
  EXPECT_NE(convert_args({"--help"}).out.find("usage: vokri-conv"), std::string::npos);
  // rfind with position 0 matches only at the very start, so this asks whether the output begins
  // with the program's name.
  EXPECT_EQ(convert_args({"--version"}).out.rfind("vokri-conv ", 0), 0u);
  // The first list spells out its type because the loop can't deduce one from bare nested braces.
  // Unusable words end with code 2 and no output; a file that can't be opened, below, ends with 1.
  for (std::vector<std::string> words :
       {std::vector<std::string>{"-x"}, {"--to", "sjis"}, {"--to"}, {"--to", "ks", "-ks"}}) {
    ConvertResult r = convert_args(words);
    EXPECT_EQ(r.code, 2) << words[0];
    EXPECT_EQ(r.out, "");
  }
  ConvertResult missing = convert_args({"/nonexistent/f.txt"});
  EXPECT_EQ(missing.code, 1);
  EXPECT_EQ(missing.err, "vokri-conv: /nonexistent/f.txt: No such file or directory\n");
}

}  // namespace
}  // namespace vokri::testing
