/*
 * Checks how curses input becomes a PC key: typed characters give a character code with scan 0,
 * while cursor and function keys give character 0 with a scan code. One parameterised test walks
 * the table, and a plain test covers the events that yield no key.
 */
#include <curses.h>
#include <gtest/gtest.h>

#include "machine/host/terminal/keys.h"

namespace vokri {
namespace {

struct KeyCase {
  int key;
  // True for curses KEY_ codes. The number alone can't tell, since a wide character may share its
  // value with one.
  bool function_key;
  uint8_t character;
  uint8_t scan;
};

// GoogleTest finds this by argument lookup and prints it for a failing case instead of the raw
// bytes.
void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << (c.function_key ? "function key " : "key ") << c.key;
}

class TerminalKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(TerminalKeys, MapsToThePcKeyCode) {
  const KeyCase& c = GetParam();
  auto key = pc_key_from_terminal(c.key, c.function_key);
  // Must be an ASSERT: the lines below dereference the result.
  ASSERT_TRUE(key) << c.key;
  EXPECT_EQ(key->character, c.character) << c.key;
  EXPECT_EQ(key->scan, c.scan) << c.key;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TerminalKeys,
    ::testing::Values(KeyCase{27, false, 0x1B, 0}, KeyCase{'t', false, 't', 0},
                      KeyCase{'T', false, 'T', 0}, KeyCase{'\r', false, 0x0D, 0},
                      KeyCase{3, false, 0x03, 0}, KeyCase{0x7F, false, 0x08, 0},
                      KeyCase{KEY_F(1), true, 0, 0x3B}, KeyCase{KEY_F(2), true, 0, 0x3C},
                      KeyCase{KEY_F(10), true, 0, 0x44}, KeyCase{KEY_UP, true, 0, 0x48},
                      KeyCase{KEY_PPAGE, true, 0, 0x49}, KeyCase{KEY_LEFT, true, 0, 0x4B},
                      KeyCase{KEY_RIGHT, true, 0, 0x4D}, KeyCase{KEY_DOWN, true, 0, 0x50},
                      KeyCase{KEY_NPAGE, true, 0, 0x51}, KeyCase{KEY_HOME, true, 0, 0x47},
                      KeyCase{KEY_END, true, 0, 0x4F}, KeyCase{KEY_IC, true, 0, 0x52},
                      KeyCase{KEY_DC, true, 0, 0x53}, KeyCase{KEY_ENTER, true, 0x0D, 0},
                      // Shift can't be seen as held: shifted keys are the plain ones.
                      KeyCase{KEY_SR, true, 0, 0x48}, KeyCase{KEY_SNEXT, true, 0, 0x51},
                      // Beyond ASCII: a key press that no command names.
                      KeyCase{0xD55C, false, 0, 0}));

// No result at all, unlike 0xD55C above, which is a key press with both codes 0.
TEST(TerminalKeysNone, EventsThatAreNoKeyPress) {
  EXPECT_FALSE(pc_key_from_terminal(KEY_RESIZE, true));
  EXPECT_FALSE(pc_key_from_terminal(KEY_MOUSE, true));
  EXPECT_FALSE(pc_key_from_terminal(KEY_F(20), true));
}

}  // namespace
}  // namespace vokri
