#include "display/display.h"
#include "machine/hardware.h"
#include "machine/services.h"

namespace vokri {

namespace {

using hw::graphics_word;

constexpr uint16_t kGraphicsWords[] = {
    graphics_word(hw::GC_MODE, 0x00),              // write mode 0, read mode 0
    graphics_word(hw::GC_SET_RESET, 0x0F),         // all planes (the painter relies on it)
    graphics_word(hw::GC_ENABLE_SET_RESET, 0x0F),  // all planes
    graphics_word(hw::GC_DATA_ROTATE, 0x00),       // none, data replaces (the painter relies on it)
    graphics_word(hw::GC_BIT_MASK, 0xFF),          // all pixels
};
constexpr uint16_t kPalmtopSetResetOff = graphics_word(hw::GC_ENABLE_SET_RESET, 0x00);

}  // namespace

void reset_display(const Display& display) {
  Services& services = display.services;
  for (uint16_t word : kGraphicsWords) services.port_out16(hw::kGraphicsIndex, word);
  if (display.records.screen_geometry.palmtop == 1) {
    services.port_out16(hw::kGraphicsIndex, kPalmtopSetResetOff);
  }
  services.bios_set_typematic(0x00, 0x00);  // 250 ms delay, 30 a second
  services.console_clear();
}

}  // namespace vokri
