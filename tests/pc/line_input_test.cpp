// The buffered line input: what each key does to the line the caller keeps.
#include <gtest/gtest.h>

#include "tests/support/fake_host.h"

namespace vokri {
namespace {

struct LineInput : ::testing::Test {
  testing::FakeHost host;
  Pc pc{PcConfig{}, host};
  std::u16string line;

  // Each dos_line_input call handles one key, so the results match the keys one for one. The loop
  // ends only because every call takes a key from the host. The line is kept between calls to
  // type, so a test can go on editing it.
  std::vector<LineInputResult> type(std::initializer_list<PcKey> keys, size_t max_units = 78) {
    host.keys.assign(keys.begin(), keys.end());
    std::vector<LineInputResult> results;
    while (!host.keys.empty()) results.push_back(pc.dos_line_input(line, max_units));
    return results;
  }
};

constexpr PcKey kBackspace{0x08, 0x0E};
constexpr PcKey kEnter{0x0D, 0x1C};
constexpr PcKey kEscape{0x1B, 0x01};

TEST_F(LineInput, CharactersBackspaceAndEnter) {
  auto results = type({{'a', 0x1E}, {0, 0, U'감'}, {'b', 0x30}, kBackspace, kEnter});
  EXPECT_EQ(results, (std::vector<LineInputResult>{LINE_EDITED, LINE_EDITED, LINE_EDITED,
                                                   LINE_EDITED, LINE_ENTERED}));
  EXPECT_EQ(line, u"a감");
}

TEST_F(LineInput, EscapeCancelsAndOtherKeysChangeNothing) {
  // An extended key, a control character and a backspace on an empty line all leave the line
  // alone. Escape reports the cancel but does not clear the text; that is left to the caller.
  auto results = type({{0, 0x48}, {0x03, 0}, kBackspace, {'x', 0}, kEscape});
  EXPECT_EQ(results, (std::vector<LineInputResult>{LINE_UNCHANGED, LINE_UNCHANGED, LINE_UNCHANGED,
                                                   LINE_EDITED, LINE_CANCELLED}));
  EXPECT_EQ(line, u"x");
}

TEST_F(LineInput, ACharacterBeyondTheBmpIsTwoUnitsAndGoesWhole) {
  type({{0, 0, U'😀'}, {'z', 0}});
  EXPECT_EQ(line, u"😀z");
  // The first backspace removes z. The second must remove both units of the surrogate pair, or
  // half a character would stay in the line.
  type({kBackspace, kBackspace});
  EXPECT_TRUE(line.empty());
}

TEST_F(LineInput, TheLineHoldsNoMoreThanItsUnits) {
  // a and b fill the two units, so c is refused as well as the two-unit character; the text
  // checked below shows it.
  auto results = type({{'a', 0}, {'b', 0}, {'c', 0}, {0, 0, U'😀'}}, 2);
  EXPECT_EQ(results.back(), LINE_UNCHANGED);
  EXPECT_EQ(line, u"ab");
}

TEST_F(LineInput, CodePagesComeFromTheHost) {
  // The fake host has no tables: ASCII is itself in both pages.
  EXPECT_EQ(pc.dos_code_page_code(U'A', CodePage::KS_C_5601), 'A');
  // Zero means the host has no code for the character.
  EXPECT_EQ(pc.dos_code_page_code(U'감', CodePage::KS_C_5601), 0);
}

}  // namespace
}  // namespace vokri
