#include "machine/pc/video_ram.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

namespace vokri {
namespace {

bool same_memory(const VideoRam& a, const VideoRam& b) {
  for (uint32_t offset = 0; offset < 0x10000; ++offset)
    if (a.word(static_cast<uint16_t>(offset)) != b.word(static_cast<uint16_t>(offset)))
      return false;
  return true;
}

// A whole cell drawn in one go leaves what drawing it a line at a time
// leaves, in every layout, near the wrap at 64 KiB and across it, and with
// some lines left out.
TEST(VideoRamPutLines, WholeCellsAsLineByLine) {
  const ScanLayout layouts[] = {
      {0, 80, false},      {0, 100, false}, {0xF000, 80, false},
      {0xFF80, 80, false}, {0, 80, true},   {0x1F00, 80, true},
  };
  std::mt19937 random(11);
  for (const ScanLayout& layout : layouts) {
    VideoRam whole(layout), each(layout);
    for (int step = 0; step < 3000; ++step) {
      std::array<uint8_t, 64> bits;
      for (uint8_t& b : bits) b = static_cast<uint8_t>(random());
      const uint32_t count = 1 + random() % 24;
      const uint32_t top = random() % 600, column = random() % layout.bytes_per_line;
      const uint64_t all = (uint64_t{1} << count) - 1;
      const uint64_t lines = random() % 4 == 0 ? all & random() : ~uint64_t{0};
      const auto colours =
          whole.colours(static_cast<uint8_t>(random() % 16), static_cast<uint8_t>(random() % 8));
      whole.put_lines(top, column, bits.data(), count, lines, colours);
      each.put_lines_each(top, column, bits.data(), count, lines, colours);
    }
    EXPECT_TRUE(same_memory(whole, each)) << layout.vram_start << " " << layout.palmtop;
  }
}

}  // namespace
}  // namespace vokri
