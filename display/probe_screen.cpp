/*
 * Reads the screen's shape from the BIOS data area and the CRT controller into the shared geometry
 * record. The probe sets everything but the display start, which is read separately because
 * scrolling can move it. Widening the ring works on the probe's results, so it has to come after.
 */
#include "display/display.h"
#include "machine/hardware.h"
#include "machine/services.h"

namespace vokri {

namespace {

uint8_t read_crt_register(Services& services, uint8_t index) {
  // The data port shows whichever register was selected last, so the index goes out first.
  services.port_out8(hw::kCrtIndex, index);
  return services.port_in8(hw::kCrtData);
}

// The BIOS multiplies in 16 bits; so does the ring it describes.
uint16_t ring_product(int16_t columns, int16_t rows, uint16_t cell_height) {
  auto area = static_cast<uint16_t>(static_cast<uint32_t>(static_cast<uint16_t>(columns)) *
                                    static_cast<uint16_t>(rows));
  return static_cast<uint16_t>(static_cast<uint32_t>(area) * cell_height);
}

}  // namespace

int16_t is_palmtop(Services& services) {
  return services.bios_palmtop_id() == hw::kPalmtopId ? 1 : 0;
}

void probe_screen(const Display& display) {
  Services& services = display.services;
  ScreenGeometry& g = display.records.screen_geometry;
  g.palmtop = is_palmtop(services);
  g.bytes_per_line = static_cast<uint16_t>(2 * read_crt_register(services, hw::CRTC_OFFSET));
  g.columns = static_cast<int16_t>(services.bios_data16(hw::kBiosColumns));
  g.last_row = static_cast<int8_t>(services.bios_data8(hw::kBiosLastRow));
  g.cell_height = services.bios_data16(hw::kBiosCellHeight);
  // `last_row` counts from 0, so + 2 is one row more than the screen shows: 80 columns, last row
  // 24 and 16-line cells give 80 * 26 * 16 = 33280.
  g.ring_size = ring_product(g.columns, static_cast<int16_t>(g.last_row + 2), g.cell_height);
  // The palmtop's CGA-style memory has one bit a pixel, whatever its CRTC says.
  if (g.palmtop == 1) g.bytes_per_line = static_cast<uint16_t>(g.columns);
}

void widen_ring(ScreenGeometry& g) {
  uint32_t rows = static_cast<uint16_t>(g.last_row + 3);
  // Cutting to 16 bits once at the end gives the same result as cutting after each product.
  uint32_t product = rows * static_cast<uint16_t>(g.columns) * g.cell_height;
  g.ring_size = static_cast<uint16_t>(product & 0xFFFFu);
}

void read_vram_start(const Display& display) {
  uint8_t high = read_crt_register(display.services, hw::CRTC_START_HIGH);
  uint8_t low = read_crt_register(display.services, hw::CRTC_START_LOW);
  display.records.screen_geometry.vram_start = static_cast<uint16_t>(high << 8 | low);
}

}  // namespace vokri
