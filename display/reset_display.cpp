#include "control/system.h"

namespace vokri {

namespace {

constexpr uint16_t kGraphicsController = 0x3CE;

// Index in the low byte, value in the high byte.
constexpr uint16_t kGraphicsWords[] = {
    0x0005,  // Graphics Mode: write mode 0, read mode 0
    0x0F00,  // Set/Reset: all planes (the painter relies on it)
    0x0F01,  // Enable Set/Reset: all planes
    0x0003,  // Data Rotate: none, data replaces (the painter relies on it)
    0xFF08,  // Bit Mask: all pixels
};
constexpr uint16_t kPalmtopSetResetOff = 0x0001;

}  // namespace

void reset_display(System& system) {
  Services& services = system.services;
  for (uint16_t word : kGraphicsWords) services.port_out16(kGraphicsController, word);
  if (system.display.screen_geometry.palmtop == 1) {
    services.port_out16(kGraphicsController, kPalmtopSetResetOff);
  }
  services.bios_set_typematic(0x00, 0x00);  // 250 ms delay, 30 a second
  services.console_clear();
}

}  // namespace vokri
