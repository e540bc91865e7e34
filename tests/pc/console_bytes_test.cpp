// Bytes written to the console together leave the machine as writing them
// one at a time does; the host hears of all of them first and of their
// changes once, after the last.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "machine/pc/change_marks.h"
#include "tests/support/fake_host.h"

namespace vokri {
namespace {

// Logs every notice, with the console's state as the host would see it.
struct LoggingHost : testing::FakeHost {
  // Null until Machine's constructor body runs, so screen_changed must not be called while the Pc
  // is still being built.
  const Pc* pc = nullptr;
  std::string log;
  void screen_changed() override {
    // cursor() gives the column first; the log puts the row first.
    const auto [column, row] = pc->cursor();
    // With the generation in the line, logs differ even when the cursor agrees but the number of
    // marks made does not.
    log += "changed " + std::to_string(row) + "," + std::to_string(column) + " " +
           std::to_string(pc->changes().generation()) + "\n";
  }
  void console_output(uint8_t byte) override { log += "out " + std::to_string(byte) + "\n"; }
};

// The host comes before the Pc because members are built in that order and the Pc is handed a
// reference to it. The host in turn points back at this Pc, so a Machine must stay where it was
// built.
struct Machine {
  explicit Machine(const PcConfig& config) : pc(config, host) { host.pc = &pc; }
  LoggingHost host;
  Pc pc;
};

// An ASSERT leaves only this function, so the caller has to wrap the call to stop as well.
void expect_same(const Pc& together, const Pc& apart) {
  ASSERT_EQ(together.cursor(), apart.cursor());
  ASSERT_EQ(together.attribute(), apart.attribute());
  const ChangeMarks& a = together.changes();
  const ChangeMarks& b = apart.changes();
  // Equal generations mean that writing together may not save on marks: it has to advance them as
  // often as single writes do.
  ASSERT_EQ(a.generation(), b.generation());
  for (int row = 0; row < together.rows(); ++row) {
    ASSERT_EQ(a.row(row), b.row(row)) << "row " << row;
    for (int column = 0; column < together.columns(); ++column) {
      const Cell &x = together.cell(row, column), &y = apart.cell(row, column);
      ASSERT_EQ(x.byte, y.byte) << row << "," << column;
      ASSERT_EQ(x.attribute, y.attribute) << row << "," << column;
      ASSERT_EQ(x.part, y.part) << row << "," << column;
      ASSERT_EQ(a.cell(row, column), b.cell(row, column)) << row << "," << column;
    }
  }
}

// What the host hears of bytes written together, from what it heard of them
// one at a time: every byte, then the last change.
std::string heard_together(const std::string& apart_log) {
  // For example, "out 97, changed 0,1 5, out 98, changed 0,2 6", one entry a line, becomes "out
  // 97, out 98, changed 0,2 6". Bytes that change nothing give only their "out" lines, and an
  // empty log stays empty.
  std::string outs, last_change;
  size_t at = 0;
  while (at < apart_log.size()) {
    // Each entry ends in a newline, so the search succeeds and `at` moves on every time.
    const size_t end = apart_log.find('\n', at) + 1;
    const std::string line = apart_log.substr(at, end - at);
    if (line.rfind("out ", 0) == 0) {
      outs += line;
    } else {
      last_change = line;
    }
    at = end;
  }
  return outs + last_change;
}

class ConsoleBytes : public ::testing::TestWithParam<PcConfig> {};

TEST_P(ConsoleBytes, TogetherAsOneAtATime) {
  Machine together(GetParam()), apart(GetParam());
  // The fixed seed makes a failing step number reproducible.
  std::mt19937 random(11);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  // Plain characters most of all, and everything that breaks a run of them.
  const std::string pieces[] = {"abc",
                                "x",
                                " ",
                                "\x8a\xbf",
                                "\x88",
                                "\x1b[7m",
                                "\x1b[0m",
                                "\r",
                                "\n",
                                "\t",
                                "\b",
                                "\x7f",
                                "\xff",
                                "\0",
                                "\x07",
                                "\x1b[1;",
                                "m",
                                "\xa0\xdf",
                                "\x1b[47m",
                                "\xe0",
                                "\x1b",
                                "[",
                                "0123456789ABCDEF"};
  const int columns = apart.pc.columns(), rows = apart.pc.rows();
  const uint16_t segment = GetParam().palmtop ? 0xB800 : 0xA000;
  std::string heard;
  for (int step = 0; step < 1500; ++step) {
    std::string bytes;
    // From 0 to 11 pieces, so a batch can be empty. It can also end in a lone lead byte or an open
    // escape sequence, which the next batch must then carry on from.
    for (int n = pick(12); n > 0; --n) bytes += pieces[pick(std::size(pieces))];
    together.pc.console_write_bytes(bytes);
    // Only what the single writes add from here on is folded; earlier steps are already in
    // `heard`.
    size_t apart_from = apart.host.log.size();
    for (char c : bytes) apart.pc.console_write(static_cast<uint8_t>(c));
    heard += heard_together(apart.host.log.substr(apart_from));
    apart_from = apart.host.log.size();
    // All drawn before the loop over the machines, so that both get the same values whichever case
    // runs.
    const int kind = pick(10), n = pick(1 << 16), row = pick(rows), column = pick(columns);
    for (Pc* pc : {&together.pc, &apart.pc}) {
      switch (kind) {
        case 0:
          pc->bios_set_cursor(static_cast<uint8_t>(row), static_cast<uint8_t>(column));
          break;
        case 1:
          pc->memory_read8(segment, static_cast<uint16_t>(n));
          break;
        case 2:
          // The cast wraps at 64K: from a start of 0xFE00, an n % 4096 of 4095 lands on offset
          // 3583.
          pc->memory_write8(segment, static_cast<uint16_t>(pc->vram_start() + n % 4096),
                            static_cast<uint8_t>(n >> 3));
          break;
        case 3:
          if (n % 8 == 0) pc->console_clear();
          break;
        // Six kinds in ten do nothing, so that batches often follow each other directly.
        default:
          break;
      }
    }
    // These calls were made alike on both machines, so their notices are expected as they came,
    // without folding.
    heard += apart.host.log.substr(apart_from);
    ASSERT_EQ(together.host.log, heard) << "step " << step;
    ASSERT_NO_FATAL_FAILURE(expect_same(together.pc, apart.pc)) << "step " << step;
  }
  for (int plane = 0; plane < 4; ++plane)
    for (int offset = 0; offset < 0x10000; ++offset)
      ASSERT_EQ(together.pc.plane_byte(plane, static_cast<uint16_t>(offset)),
                apart.pc.plane_byte(plane, static_cast<uint16_t>(offset)))
          << "plane " << plane << " offset " << offset;
}

INSTANTIATE_TEST_SUITE_P(Layouts, ConsoleBytes,
                         ::testing::Values(PcConfig{}, PcConfig{24, 6, 16, 0, 0, false},
                                           PcConfig{24, 6, 19, 30, 4000, false},
                                           PcConfig{40, 8, 16, 40, 0xFE00, false},
                                           PcConfig{24, 6, 8, 0, 0, true}));

}  // namespace
}  // namespace vokri
