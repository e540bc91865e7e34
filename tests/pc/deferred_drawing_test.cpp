// Cells are drawn into video memory when it is next read: whenever that
// is, video memory holds what drawing every cell at once would have left.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/support/fake_host.h"
#include "tests/support/painted_glyphs.h"

namespace vokri {
namespace {

// The same steps on two machines: one read after everything it is told,
// one only at the end.
class Twins : public ::testing::TestWithParam<PcConfig> {
 protected:
  template <typename Step>
  void both(Step step) {
    step(read_often_);
    step(read_late_);
  }
  void sync(Pc& pc) {
    if (&pc == &read_often_) pc.pixel(0, 0);
  }
  void write(Pc& pc, const std::string& text) {
    for (char c : text) {
      pc.console_write(static_cast<uint8_t>(c));
      sync(pc);
    }
  }
  testing::FakeHost host_;
  Pc read_often_{GetParam(), host_};
  Pc read_late_{GetParam(), host_};
};

TEST_P(Twins, VideoMemoryIsTheSameWhenReadLate) {
  std::mt19937 random(5);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const int columns = read_late_.columns(), rows = read_late_.rows();
  const uint16_t segment = GetParam().palmtop ? 0xB800 : 0xA000;
  for (int step = 0; step < 400; ++step) {
    const int kind = pick(8), row = pick(rows), column = pick(columns), n = pick(1 << 16);
    const std::string text =
        std::string("ab\x8a\xbf\x88 \x1b[47mX\x1b[0m").substr(pick(5), pick(9));
    both([&](Pc& pc) {
      switch (kind) {
        case 0:
        case 1:
          pc.bios_set_cursor(static_cast<uint8_t>(row), static_cast<uint8_t>(column));
          write(pc, text);
          break;
        case 2:
          pc.bios_set_cursor(static_cast<uint8_t>(row), static_cast<uint8_t>(column));
          write(pc, "  ");
          paint(pc, column % (columns - 1), row, patterned(n % 5));
          break;
        case 3:  // mostly on the screen, over cells that may be waiting to be drawn
          pc.memory_write8(segment, static_cast<uint16_t>(pc.vram_start() + n % 4096),
                           static_cast<uint8_t>(n >> 3));
          break;
        case 4:
          pc.memory_read8(segment, static_cast<uint16_t>(n));
          break;
        case 5:
          pc.bios_scroll_up(static_cast<uint8_t>(n % 3), 0x07, 1, 0, static_cast<uint8_t>(rows - 2),
                            static_cast<uint8_t>(columns - 1));
          break;
        case 6:
          pc.bios_scroll_down(1, 0x70, 0, 2, static_cast<uint8_t>(rows - 1), 9);
          break;
        default:
          if (n % 10 == 0) pc.console_clear();
          break;
      }
      sync(pc);
    });
  }
  for (int plane = 0; plane < 4; ++plane)
    for (int offset = 0; offset < 0x10000; ++offset)
      ASSERT_EQ(read_late_.plane_byte(plane, static_cast<uint16_t>(offset)),
                read_often_.plane_byte(plane, static_cast<uint16_t>(offset)))
          << "plane " << plane << " offset " << offset;
}

INSTANTIATE_TEST_SUITE_P(Layouts, Twins,
                         ::testing::Values(PcConfig{24, 6, 16, 0, 0, false},
                                           PcConfig{24, 6, 19, 30, 4000, false},
                                           PcConfig{24, 6, 8, 0, 0, true}));

}  // namespace
}  // namespace vokri
