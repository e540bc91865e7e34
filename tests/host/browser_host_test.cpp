#include <gtest/gtest.h>

#include <random>
#include <string>

#include "machine/hardware.h"
#include "machine/host/browser/browser.h"
#include "machine/host/monitor/png_writer.h"

namespace vokri {
namespace {

class NoKeys final : public PcHost {
 public:
  PcKey wait_key() override { throw ProgramEnd{124}; }
  bool key_waiting() override { return false; }
};

// The page's RGBA, read a scan line at a time, is the monitor pixel for
// pixel in the palette of the PNG pictures, on random video memory at
// random display starts.
TEST(BrowserPicture, RgbaIsTheMonitorInTheVgaPalette) {
  std::mt19937 random(7);
  for (bool palmtop : {false, true}) {
    for (int round = 0; round < 4; ++round) {
      NoKeys host;
      PcConfig config;
      config.palmtop = palmtop;
      config.vram_start = static_cast<uint16_t>(palmtop ? 0 : random() % 0x10000);
      Pc pc(config, host);
      const uint16_t segment = palmtop ? hw::kPalmtopEvenBank : hw::kVgaSegment;
      for (int i = 0; i < 20000; ++i) {
        // Set/reset on random planes gives every colour.
        if (!palmtop && i % 64 == 0) {
          const auto planes = static_cast<uint8_t>(random() % 16);
          pc.port_out16(hw::kGraphicsIndex, hw::graphics_word(hw::GC_ENABLE_SET_RESET, planes));
          pc.port_out16(hw::kGraphicsIndex, hw::graphics_word(hw::GC_SET_RESET, planes ^ 5));
        }
        pc.memory_write8(segment, static_cast<uint16_t>(random()), static_cast<uint8_t>(random()));
      }
      std::vector<uint8_t> rgba;
      monitor_rgba(pc, rgba);
      IndexedImage image = monitor_image(pc);
      ASSERT_EQ(rgba.size(), image.pixels.size() * 4);
      for (size_t i = 0; i < image.pixels.size(); ++i) {
        const Rgb& c = vga_palette()[image.pixels[i]];
        ASSERT_EQ(rgba[4 * i], c.red) << i;
        ASSERT_EQ(rgba[4 * i + 1], c.green) << i;
        ASSERT_EQ(rgba[4 * i + 2], c.blue) << i;
        ASSERT_EQ(rgba[4 * i + 3], 0xFF) << i;
      }
    }
  }
}

struct DomKeyCase {
  const char* key;
  std::optional<PcKey> pc;
};

TEST(BrowserKeys, KeyNamesAreThePcKeysTheTerminalHostSends) {
  const DomKeyCase cases[] = {
      {"PageDown", PcKey{0, hw::SCAN_PAGE_DOWN}},
      {"F1", PcKey{0, hw::SCAN_F1}},
      {"F9", PcKey{0, hw::SCAN_F9}},
      {"Escape", PcKey{0x1B, 0}},
      {"q", PcKey{0x1B, 0, U'q'}},  // quits, and is a q at a line prompt
      {"G", PcKey{'G', 0}},
      {"/", PcKey{'/', 0}},
      {"\xED\x95\x9C", PcKey{0, 0, U'\uD55C'}},  // 한 from the input method
      {"Shift", std::nullopt},
      {"Dead", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    std::optional<PcKey> got = pc_key_of_dom(c.key);
    ASSERT_EQ(got.has_value(), c.pc.has_value()) << c.key;
    if (!got) continue;
    EXPECT_EQ(got->character, c.pc->character) << c.key;
    EXPECT_EQ(got->scan, c.pc->scan) << c.key;
    EXPECT_EQ(got->text, c.pc->text) << c.key;
  }
}

}  // namespace
}  // namespace vokri
