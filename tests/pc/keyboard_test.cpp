// The keyboard as DOS reads it from the host's keys.
#include <gtest/gtest.h>

#include "tests/support/fake_host.h"

namespace vokri {
namespace {

// A character of zero marks an extended key, which DOS hands over in two reads: 0, then the scan
// code.
constexpr PcKey kUp{0x00, 0x48};

struct Keyboard : ::testing::Test {
  testing::FakeHost host;
  Pc pc{PcConfig{}, host};
};

TEST_F(Keyboard, ExtendedKeyGivesZeroThenItsScanCode) {
  host.keys = {kUp, PcKey{'q', 0x10}};
  EXPECT_EQ(pc.dos_read_key(), 0x00);
  EXPECT_TRUE(pc.dos_key_waiting());  // the scan code, though the host has nothing waiting
  EXPECT_EQ(pc.dos_read_key(), 0x48);
  // The second read was served from the scan code kept by the Pc, so the host was asked for a key
  // only once.
  EXPECT_EQ(host.waits, 1);
  EXPECT_FALSE(pc.dos_key_waiting());
  EXPECT_EQ(pc.dos_read_key(), 'q');
}

// The fake's scripted keys outlast a flush, so each read still finds its next key. What the flush
// must drop is the 48h kept from the first arrow. After the last arrow a plain read follows, with
// no flush, and does get its 48h.
TEST_F(Keyboard, FlushDropsAQueuedScanCodeAndTheHostsTypeAhead) {
  host.keys = {kUp, PcKey{0x1B, 0x01}, kUp};
  EXPECT_EQ(pc.dos_flush_read_key(), 0x00);
  EXPECT_EQ(host.flushes, 1);
  EXPECT_EQ(pc.dos_flush_read_key(), 0x1B);  // not the 48h queued before
  EXPECT_EQ(host.flushes, 2);
  EXPECT_EQ(pc.dos_flush_read_key(), 0x00);
  EXPECT_EQ(pc.dos_read_key(), 0x48);
}

// The fake gives its scripted answers in turn, one a call. The key must still be in the host
// afterwards, since asking may not consume it.
TEST_F(Keyboard, WaitingAsksTheHostAndReadsNothing) {
  host.waiting = {false, true};
  host.keys = {PcKey{'a', 0x1E}};
  EXPECT_FALSE(pc.dos_key_waiting());
  EXPECT_TRUE(pc.dos_key_waiting());
  EXPECT_EQ(host.waits, 0);
  EXPECT_EQ(host.keys.size(), 1u);
}

TEST_F(Keyboard, ShiftFlagsAreAskedOnEveryRead) {
  host.shift = 0x02;
  EXPECT_EQ(pc.bios_shift_flags(), 0x02);
  host.shift = 0x00;
  EXPECT_EQ(pc.bios_shift_flags(), 0x00);
  EXPECT_EQ(host.shift_reads, 2);
}

// The host throws when its script runs out, and dos_read_key must let the exception through.
TEST_F(Keyboard, NoMoreKeysEndsTheProgramThroughTheHost) {
  EXPECT_THROW(pc.dos_read_key(), ProgramEnd);
}

}  // namespace
}  // namespace vokri
