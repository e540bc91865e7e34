/*
 * Holds the fixed colour table that turns pixel values 0..15 into RGB.
 */
#include "machine/host/monitor/png_writer.h"

namespace vokri {

const Palette16& vga_palette() {
  // Bit 2 of the index adds 0xAA to red, bit 1 to green, bit 0 to blue; bit 3 adds 0x55 to all
  // three. So 12 (8 + 4) is FF 55 55. Entry 6 alone departs from this, with green 0x55.
  static const Palette16 palette{{{0x00, 0x00, 0x00},
                                  {0x00, 0x00, 0xAA},
                                  {0x00, 0xAA, 0x00},
                                  {0x00, 0xAA, 0xAA},
                                  {0xAA, 0x00, 0x00},
                                  {0xAA, 0x00, 0xAA},
                                  {0xAA, 0x55, 0x00},
                                  {0xAA, 0xAA, 0xAA},
                                  {0x55, 0x55, 0x55},
                                  {0x55, 0x55, 0xFF},
                                  {0x55, 0xFF, 0x55},
                                  {0x55, 0xFF, 0xFF},
                                  {0xFF, 0x55, 0x55},
                                  {0xFF, 0x55, 0xFF},
                                  {0xFF, 0xFF, 0x55},
                                  {0xFF, 0xFF, 0xFF}}};
  return palette;
}

}  // namespace vokri
