/*
 * Checks the hints offered at a terminal: one when its character set lacks Hangul, one naming the
 * key that ends typed input.
 */
#include "machine/host/terminal/first_contact.h"

#include <gtest/gtest.h>

namespace vokri {
namespace {

TEST(LocaleHint, OnlyForCharacterSetsWithoutHangul) {
  // A name that is no known character set gets the hint too.
  for (const char* codeset : {"ANSI_X3.4-1968", "ISO-8859-1", "no-such-codeset"}) {
    auto hint = locale_hint(codeset);
    ASSERT_TRUE(hint) << codeset;
    EXPECT_NE(hint->find("LANG=C.UTF-8"), std::string::npos) << *hint;
    EXPECT_NE(hint->find(codeset), std::string::npos) << *hint;
  }
  for (const char* codeset : {"UTF-8", "EUC-KR", "CP949"})
    EXPECT_FALSE(locale_hint(codeset)) << codeset;
}

TEST(TypedInputHint, NamesTheTerminalsEndOfFileKey) {
  // Control codes count letters from A = 1, so 4 is Ctrl-D and 26 is Ctrl-Z.
  auto hint = typed_input_hint(4);
  ASSERT_TRUE(hint);
  EXPECT_NE(hint->find("Ctrl-D"), std::string::npos) << *hint;
  EXPECT_NE(typed_input_hint(26)->find("Ctrl-Z"), std::string::npos);
  EXPECT_FALSE(typed_input_hint(0));  // disabled
}

}  // namespace
}  // namespace vokri
