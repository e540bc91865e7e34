#include "machine/host/common/charset.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "machine/host/common/code_pages.h"

namespace vokri {
namespace {

TEST(Charset, DecodesExactlyOneCharacter) {
  SjisDecoder sjis;
  EXPECT_EQ(sjis.pair(0x82, 0xA0), U'\u3042');     // あ
  EXPECT_EQ(sjis.pair(0x82, 0xA0), U'\u3042');     // again, from what it keeps
  EXPECT_EQ(sjis.single(0xB1), U'\uFF71');         // half-width ア
  EXPECT_EQ(sjis.single(0x82), std::nullopt);      // a lead cut short
  EXPECT_EQ(sjis.pair(0x85, 0x40), std::nullopt);  // no character there
  KsDecoder ks;
  EXPECT_EQ(ks.character(0xB0A1), U'\uAC00');  // 가
  EXPECT_EQ(ks.character(0xC9A1), std::nullopt);
  CharsetDecoder euc_kr("EUC-KR");
  EXPECT_EQ(euc_kr.decode("ab"), std::nullopt);  // two characters
  EXPECT_EQ(euc_kr.decode(""), std::nullopt);
}

// The tables the hosts read with are iconv's own answers, every one.
TEST(Charset, TablesReadAsIconvDoes) {
  SjisDecoder sjis;
  KsDecoder ks;
  CharsetDecoder cp932("CP932");
  CharsetDecoder euc_kr("EUC-KR");
  for (int lead = 0; lead < 256; ++lead) {
    const char first = static_cast<char>(lead);
    ASSERT_EQ(sjis.single(static_cast<uint8_t>(lead)), cp932.decode(std::string(1, first)))
        << std::hex << lead;
    for (int trail = 0; trail < 256; ++trail) {
      const std::string both{first, static_cast<char>(trail)};
      const auto a = static_cast<uint8_t>(lead), b = static_cast<uint8_t>(trail);
      ASSERT_EQ(sjis.pair(a, b), cp932.decode(both)) << std::hex << lead << " " << trail;
      ASSERT_EQ(ks.character(static_cast<uint16_t>(lead << 8 | trail)), euc_kr.decode(both))
          << std::hex << lead << " " << trail;
    }
  }
}

TEST(Charset, EncodesOrRefuses) {
  CharsetEncoder euc_jp("EUC-JP");
  EXPECT_EQ(euc_jp.encode(U'\u3042'), "\xa4\xa2");
  EXPECT_EQ(euc_jp.encode(U'\uAC00'), std::nullopt);
  CharsetEncoder stateful("ISO-2022-JP");
  // Back to ASCII after the character, so each piece stands alone.
  EXPECT_EQ(stateful.encode(U'\u3042'), "\x1b$B$\"\x1b(B");
  EXPECT_EQ(stateful.encode(U'a'), "a");
}

TEST(Charset, UnknownCharsetsAreRefusedAtOnce) {
  EXPECT_THROW(CharsetDecoder("NO-SUCH-CHARSET"), std::runtime_error);
  EXPECT_THROW(CharsetEncoder("NO-SUCH-CHARSET"), std::runtime_error);
}

// Messages carry bytes from outside (VOKRI_PRN, a command's output, file
// names): none may reach the terminal as a control.
TEST(TerminalSafeText, ControlsAndBrokenCharactersBecomeQuestionMarks) {
  struct Case {
    std::string text;
    bool utf8;
    std::string safe;
  };
  const Case cases[] = {
      {"lp: ok\n\x1b[2Jx\tz\x7f", true, "lp: ok\n?[2Jx\tz?"},
      {"\xc2\x9b"
       "1m \xc3\xa9 \xea\xb0\x80",
       true, "?1m \xc3\xa9 \xea\xb0\x80"},
      {"|lp\x9b"
       "2J",
       true, "|lp?2J"},                                    // a raw C1 CSI
      {"\xe9t\xe9 \xea\xb0 \xc0\x9b", true, "?t? ?? ??"},  // no whole character
      {"\xed\xa0\x80", true, "???"},                       // a surrogate
      {"\x9b"
       "1m \xe9",
       false, "?1m \xe9"},
  };
  for (const Case& c : cases) EXPECT_EQ(terminal_safe_text(c.text, c.utf8), c.safe) << c.text;
}

TEST(CodePages, ATypedCharacterInBothPages) {
  CodePages pages;
  struct Case {
    char32_t c;
    uint16_t shift_jis, ks;
  };
  const Case cases[] = {{U'A', 0x41, 0x41},      {U'감', 0, 0xB0A8}, {U'ア', 0x8341, 0xABA2},
                        {U'漢', 0x8ABF, 0xF9D3}, {U'ｱ', 0xB1, 0},    {U'😀', 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(pages.code(c.c, CodePage::SHIFT_JIS), c.shift_jis) << static_cast<uint32_t>(c.c);
    EXPECT_EQ(pages.code(c.c, CodePage::KS_C_5601), c.ks) << static_cast<uint32_t>(c.c);
  }
}

}  // namespace
}  // namespace vokri
