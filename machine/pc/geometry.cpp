#include "machine/pc/geometry.h"

#include <stdexcept>
#include <string>

#include "machine/hardware.h"

namespace vokri {
namespace {

void require(bool ok, const std::string& what) {
  if (!ok) throw std::invalid_argument("emulated PC: " + what);
}

}  // namespace

PcConfig resolve_config(const PcConfig& config) {
  PcConfig c = config;
  require(c.columns >= 1 && c.columns <= 4096, "columns must be 1 to 4096");
  require(c.rows >= 1 && c.rows <= 256, "rows must be 1 to 256");
  require(c.cell_height >= 1 && c.cell_height <= 64, "cell height must be 1 to 64");
  require(c.bytes_per_line >= 0 && c.bytes_per_line <= (c.palmtop ? 65535 : 510),
          "bytes per line out of range");
  if (c.palmtop) {
    // The system takes the palmtop's pitch to be the column count.
    if (c.bytes_per_line == 0) c.bytes_per_line = c.columns;
  } else {
    // The Offset register counts words: the CRT's pitch is always even.
    if (c.bytes_per_line == 0) c.bytes_per_line = c.columns + 1;
    c.bytes_per_line &= ~1;
    // Wider screens need an explicit pitch: an Offset register of 8 bits
    // would report another one than the monitor scans.
    require(c.bytes_per_line <= 510,
            "more than 510 columns need an explicit bytes per line (at most 510)");
  }
  return c;
}

uint8_t bios_data_byte(const PcConfig& config, uint16_t offset) {
  const auto columns = static_cast<uint16_t>(config.columns);
  const auto cell_height = static_cast<uint16_t>(config.cell_height);
  switch (offset) {
    case hw::kBiosColumns:
      return static_cast<uint8_t>(columns & 0xFF);
    case hw::kBiosColumns + 1:
      return static_cast<uint8_t>(columns >> 8);
    case hw::kBiosLastRow:
      return static_cast<uint8_t>(config.rows - 1);
    case hw::kBiosCellHeight:
      return static_cast<uint8_t>(cell_height & 0xFF);
    case hw::kBiosCellHeight + 1:
      return static_cast<uint8_t>(cell_height >> 8);
    default:
      return 0;
  }
}

uint8_t crtc_register(const PcConfig& config, uint8_t index) {
  switch (index) {
    case hw::CRTC_START_HIGH:
      return static_cast<uint8_t>(config.vram_start >> 8);
    case hw::CRTC_START_LOW:
      return static_cast<uint8_t>(config.vram_start & 0xFF);
    case hw::CRTC_OFFSET:
      return static_cast<uint8_t>(config.bytes_per_line / 2);
    default:
      return 0;
  }
}

}  // namespace vokri
