/*
 * Feeds byte strings to detect_text_mode and compares the mode it returns with the one the case
 * expects. A Hiragana pair gives MODE_AN, a KS syllable pair MODE_KS, and a text where neither is
 * seen falls back to MODE_KW. The cases probe the edges of the byte ranges, of the pieces and of
 * the two limits on how much is looked at.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/text.h"

namespace vokri::testing {
namespace {

// Detection sees the text in the pieces a line buffer of `columns` bytes
// (at most 255) would hold.
struct DetectCase {
  const char* name;
  std::string text;
  int16_t mode;
  int16_t columns = 80;
};

// GoogleTest finds this by argument-dependent lookup, so a failure shows the case's name.
void PrintTo(const DetectCase& c, std::ostream* os) { *os << c.name; }

std::string as(int n) { return std::string(static_cast<size_t>(n), 'a'); }

// Each line feed makes an empty piece, so the count of pieces grows without any counted bytes.
std::string empty_lines_then(int count, const std::string& last) {
  return std::string(static_cast<size_t>(count), '\n') + last;
}

class DetectTest : public ::testing::TestWithParam<DetectCase> {};

TEST_P(DetectTest, FirstPatternInTheFirst1001BytesDecides) {
  EXPECT_EQ(detect_text_mode(GetParam().text, GetParam().columns), GetParam().mode);
}

// With 80 columns, 79 letters put the lead in byte 80 and the trail in the next piece, so the pair
// is missed; 78 letters keep both together. The byte limit looks at the lead: after 1000 letters
// it is byte 1001 and still counts. 999 line feeds leave the pair in the thousandth piece, the
// last one seen. Texts with a zero inside give their length, as a plain literal would end there.
INSTANTIATE_TEST_SUITE_P(
    Cases, DetectTest,
    ::testing::Values(
        DetectCase{"Empty", "", MODE_KW}, DetectCase{"Ascii", "hello\nworld\n", MODE_KW},
        DetectCase{"Hiragana", "x\x82\xa0\n", MODE_AN},
        DetectCase{"KsSyllable", "x\xb0\xa1\n", MODE_KS},
        DetectCase{"KsBeforeHiragana", "\xc8\xfe\x82\x9f\n", MODE_KS},
        DetectCase{"HiraganaBeforeKs", "\x82\xfc\xb0\xa1\n", MODE_AN},
        DetectCase{"HiraganaTrailBelowRange", "\x82\x9e\n", MODE_KW},
        DetectCase{"HiraganaTrailAboveRange", "\x82\xfd\n", MODE_KW},
        DetectCase{"KsLeadBelowRange", "\xaf\xa1\n", MODE_KW},
        DetectCase{"KsLeadAboveRange", "\xc9\xa1\n", MODE_KW},
        DetectCase{"KsTrailOutsideRange", "\xb0\xa0\xb0\xff\n", MODE_KW},
        DetectCase{"HalfWidthKatakanaPair", "\xb1\xb2\x82\xa0\n", MODE_KS},
        DetectCase{"SecondByteOfAKanjiIsTriedToo", "\x88\x82\xa0\n", MODE_AN},
        DetectCase{"NoPatternAcrossLines", "\x82\n\xa0\n", MODE_KW},
        DetectCase{"NoPatternAcrossPieces", as(79) + "\x82\xa0", MODE_KW},
        DetectCase{"PatternWithinAPiece", as(78) + "\x82\xa0", MODE_AN},
        DetectCase{"PiecesOfTheScreenWidth", as(59) + "\x82\xa0", MODE_KW, 60},
        DetectCase{"PiecesOfAt255Bytes", as(254) + "\x82\xa0", MODE_KW, 300},
        DetectCase{"ZeroEndsWhatIsSeenOfAPiece", std::string("a\0\x82\xa0\n", 5), MODE_KW},
        DetectCase{"ZeroThenNextLine", std::string("a\0\n\x82\xa0\n", 6), MODE_AN},
        DetectCase{"PairAtThe1001stByte", as(1000) + "\x82\xa0\n", MODE_AN},
        DetectCase{"PairAtThe1002ndByte", as(1001) + "\x82\xa0\n", MODE_KW},
        DetectCase{"CountRunsOverLines", as(500) + "\n" + as(500) + "\xb0\xa1", MODE_KS},
        DetectCase{"CountRunsOverLinesPastTheLimit", as(500) + "\n" + as(501) + "\xb0\xa1",
                   MODE_KW},
        DetectCase{"LineFeedsAreNotCounted", empty_lines_then(999, "\x82\xa0\n"), MODE_AN},
        DetectCase{"TheThousandthPieceIsSeen", empty_lines_then(999, "\xb0\xa1"), MODE_KS},
        DetectCase{"NoPieceAfterTheThousandth", empty_lines_then(1000, "\xb0\xa1"), MODE_KW}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace vokri::testing
