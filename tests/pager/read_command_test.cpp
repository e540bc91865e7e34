/*
 * Queues key bytes and Shift states in the fake services, calls read_command on the test system,
 * and checks the command it returns along with what it leaves behind: the pager's last command and
 * typed number, the unread keys and the flush count. The KeyCase tables cover one key and one call
 * each. The other tests make several calls in a row or start from a set pager state, since Shift
 * repeats and typed numbers depend on what an earlier call stored.
 */
#include <iomanip>

#include "tests/support/system_fixture.h"

namespace vokri::testing {
namespace {

struct KeyCase {
  std::vector<uint8_t> bytes;
  int16_t command;
  bool repeats = true;  // kept as the command Shift repeats
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  // The unary plus makes the byte an int, so it prints as a number and not as a character. setw
  // lasts for one output only and so is set again for each byte: {0x00, 0x3B} prints as "00 3b".
  for (uint8_t b : c.bytes) *os << std::hex << std::setw(2) << std::setfill('0') << +b << " ";
  *os << std::dec << "-> command " << c.command;
}

class ReadCommandTest : public SystemTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ReadCommandTest, MapsKeyAndStoresIt) {
  const KeyCase& c = GetParam();
  // Starts from a command other than CMD_NONE, so that a key such as 'g' must clear it and not
  // merely leave it alone.
  system->pager.last_command = CMD_PAGE_UP;
  services.keys.assign(c.bytes.begin(), c.bytes.end());
  EXPECT_EQ(read_command(*system), c.command);
  EXPECT_EQ(system->pager.last_command, c.repeats ? c.command : int16_t{CMD_NONE});
  // A key that begins with 0x00 has a second byte, and one call must take both; the flush below is
  // still counted once.
  EXPECT_TRUE(services.keys.empty());
  EXPECT_EQ(services.flushes, 1);
}

// The same value means different things with and without a leading 0x00: 0x1B alone quits, while
// 0x00 0x1B maps to nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, ReadCommandTest,
    ::testing::Values(KeyCase{{0x1B}, CMD_QUIT}, KeyCase{{'T'}, CMD_NEXT_MODE},
                      KeyCase{{'t'}, CMD_NEXT_MODE}, KeyCase{{0x03}, CMD_NONE},
                      KeyCase{{'q'}, CMD_NONE}, KeyCase{{0x00, 0x3B}, CMD_NEXT_MODE},
                      KeyCase{{0x00, 0x3C}, CMD_NEXT_MARKER}, KeyCase{{0x00, 0x44}, CMD_QUIT},
                      KeyCase{{0x00, 0x48}, CMD_LINE_UP}, KeyCase{{0x00, 0x49}, CMD_PAGE_UP},
                      KeyCase{{0x00, 0x4B}, CMD_PAGE_UP}, KeyCase{{0x00, 0x4D}, CMD_PAGE_DOWN},
                      KeyCase{{0x00, 0x50}, CMD_LINE_DOWN}, KeyCase{{0x00, 0x51}, CMD_PAGE_DOWN},
                      KeyCase{{0x00, 0x1B}, CMD_NONE}, KeyCase{{0x00, 0x52}, CMD_NONE}));

// A resize is no key press: Shift still repeats the command before it, and
// a number typed before it still counts.
TEST_F(ReadCommandTest, NewScreenLeavesLastCommandAndNumber) {
  system->pager.last_command = CMD_PAGE_UP;
  system->pager.typed_number = 12;
  services.keys = {0x00, 0xFF};
  EXPECT_EQ(read_command(*system), CMD_NEW_SCREEN);
  EXPECT_EQ(system->pager.last_command, CMD_PAGE_UP);
  EXPECT_EQ(system->pager.typed_number, 12);
}

// Searches, jumps and the help happen once a key, also with Shift held.
INSTANTIATE_TEST_SUITE_P(NewKeys, ReadCommandTest,
                         ::testing::Values(KeyCase{{0x00, 0x47}, CMD_FIRST_PAGE, false},
                                           KeyCase{{'g'}, CMD_FIRST_PAGE, false},
                                           KeyCase{{0x00, 0x4F}, CMD_LAST_PAGE, false},
                                           KeyCase{{'G'}, CMD_LAST_PAGE, false},
                                           KeyCase{{'/'}, CMD_SEARCH_FORWARD, false},
                                           KeyCase{{'?'}, CMD_SEARCH_BACKWARD, false},
                                           KeyCase{{'n'}, CMD_SEARCH_NEXT, false},
                                           KeyCase{{'N'}, CMD_SEARCH_PREVIOUS, false},
                                           KeyCase{{'h'}, CMD_HELP, false},
                                           KeyCase{{0x00, 0x43}, CMD_HELP, false},
                                           KeyCase{{'H'}, CMD_NONE}));

// The keys other pagers page and quit with; the page moves repeat as their
// arrows do.
INSTANTIATE_TEST_SUITE_P(PagerKeys, ReadCommandTest,
                         ::testing::Values(KeyCase{{' '}, CMD_PAGE_DOWN},
                                           KeyCase{{0x06}, CMD_PAGE_DOWN},
                                           KeyCase{{'b'}, CMD_PAGE_UP},
                                           KeyCase{{0x02}, CMD_PAGE_UP}, KeyCase{{'Q'}, CMD_QUIT},
                                           KeyCase{{'B'}, CMD_NONE}, KeyCase{{'f'}, CMD_NONE}));

// Each digit costs one call and returns CMD_NONE, and the number builds up in the pager: 1, 12,
// 120. It outlasts the call that returns CMD_FIRST_PAGE, so the command can use it.
TEST_F(ReadCommandTest, DigitsGatherANumberThatAnotherKeyEnds) {
  services.keys = {'1', '2', '0', 'g'};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(read_command(*system), CMD_NONE);
  EXPECT_EQ(system->pager.typed_number, 120);
  EXPECT_EQ(read_command(*system), CMD_FIRST_PAGE);
  EXPECT_EQ(system->pager.typed_number, 120) << "g takes it";

  services.keys = {'7', 'x'};
  // -1 means no number; without this the 120 from above would still be there when '7' arrives.
  system->pager.typed_number = -1;
  read_command(*system);
  read_command(*system);
  EXPECT_EQ(system->pager.typed_number, -1) << "an unmapped key drops it";
}

// Either of the two low bits of the shift state, or both, asks for a repeat. That call must leave
// the key queue as it is and flush nothing.
TEST_F(ReadCommandTest, ShiftRepeatsLastCommandWithoutReading) {
  services.keys = {0x1B};
  services.shift_flags = {0x01, 0x02, 0x03};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(read_command(*system), CMD_NONE) << "nothing pressed yet";
  EXPECT_EQ(services.flushes, 0);
  EXPECT_EQ(services.keys.size(), 1u);

  services.keys = {'T'};
  services.shift_flags = {0x00, 0x02, 0x01};
  EXPECT_EQ(read_command(*system), CMD_NEXT_MODE);
  EXPECT_EQ(read_command(*system), CMD_NEXT_MODE);
  EXPECT_EQ(read_command(*system), CMD_NEXT_MODE);
  EXPECT_EQ(services.flushes, 1);

  // The 'x' stores CMD_NONE over the CMD_NEXT_MODE left from above. Had the second call read a
  // key, it would return CMD_QUIT.
  services.keys = {'x', 0x1B};
  services.shift_flags = {0x00, 0x01};
  EXPECT_EQ(read_command(*system), CMD_NONE);
  EXPECT_EQ(read_command(*system), CMD_NONE) << "an unmapped key is what repeats";
}

TEST_F(ReadCommandTest, OtherShiftStatesAreIgnored) {
  services.keys = {0x1B};
  // Every bit but the two low ones that repeat.
  services.shift_flags = {0xFC};  // Ctrl, Alt, locks
  EXPECT_EQ(read_command(*system), CMD_QUIT);
  EXPECT_EQ(services.flushes, 1);
}

}  // namespace
}  // namespace vokri::testing
