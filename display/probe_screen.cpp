#include "control/system.h"

namespace vokri {

namespace {

constexpr uint16_t kCrtIndex = 0x3D4;
constexpr uint16_t kCrtData = 0x3D5;
constexpr uint16_t kPalmtopAnswer = 0x4850;  // BH 'H', BL 'P'

uint8_t read_crt_register(System& system, uint8_t index) {
  system.services.port_out8(kCrtIndex, index);
  return system.services.port_in8(kCrtData);
}

// The BIOS multiplies in 16 bits; so does the ring it describes.
uint16_t ring_product(int16_t columns, int16_t rows, uint16_t cell_height) {
  auto area = static_cast<uint16_t>(static_cast<uint32_t>(static_cast<uint16_t>(columns)) *
                                    static_cast<uint16_t>(rows));
  return static_cast<uint16_t>(static_cast<uint32_t>(area) * cell_height);
}

}  // namespace

int16_t is_palmtop(System& system) {
  return system.services.bios_palmtop_id() == kPalmtopAnswer ? 1 : 0;
}

void probe_screen(System& system) {
  ScreenGeometry& g = system.display.screen_geometry;
  g.palmtop = is_palmtop(system);
  g.bytes_per_line = static_cast<uint16_t>(2 * read_crt_register(system, 0x13));
  g.columns = static_cast<int16_t>(system.services.bios_data16(0x4A));
  g.last_row = static_cast<int8_t>(system.services.bios_data8(0x84));
  g.cell_height = system.services.bios_data16(0x85);
  g.ring_size = ring_product(g.columns, static_cast<int16_t>(g.last_row + 2), g.cell_height);
  // The palmtop's CGA-style memory has one bit a pixel, whatever its CRTC says.
  if (g.palmtop == 1) g.bytes_per_line = static_cast<uint16_t>(g.columns);
}

void read_vram_start(System& system) {
  uint8_t high = read_crt_register(system, 0x0C);
  uint8_t low = read_crt_register(system, 0x0D);
  system.display.screen_geometry.vram_start = static_cast<uint16_t>(high << 8 | low);
}

}  // namespace vokri
