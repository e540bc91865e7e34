#include <algorithm>

#include "display/display.h"
#include "font/font.h"
#include "machine/hardware.h"
#include "machine/services.h"
#include "printer/printer.h"

namespace vokri {

namespace {

using hw::GC_BIT_MASK;
using hw::GC_ENABLE_SET_RESET;
using hw::GC_MODE;
using hw::graphics_word;
using hw::kGraphicsIndex;

uint16_t mul16(uint16_t a, uint16_t b) {
  return static_cast<uint16_t>(static_cast<uint32_t>(a) * b);
}

uint16_t add16(uint16_t a, uint16_t b) { return static_cast<uint16_t>(a + b); }

// Under vtext the console keeps the screen in a ring; only the glyph's first
// byte is wrapped, as the driver's own painter does.
uint16_t wrap_in_ring(const ScreenGeometry& g, uint16_t offset) {
  uint32_t sum = static_cast<uint32_t>(g.vram_start) + offset;
  return sum >= g.ring_size ? static_cast<uint16_t>(offset - g.ring_size) : offset;
}

void paint_vga(const Display& display, int16_t column, int16_t row, const Glyph& glyph) {
  const ScreenGeometry& g = display.records.screen_geometry;
  Services& services = display.services;
  // Kept in locals: the calls below could, for all the compiler knows,
  // change the records, which would make it read them again each time.
  const uint16_t vram_start = g.vram_start;
  const uint16_t bytes_per_line = g.bytes_per_line;
  const Glyph rows_of_glyph = glyph;
  uint16_t offset = add16(mul16(mul16(static_cast<uint16_t>(row), bytes_per_line), g.cell_height),
                          static_cast<uint16_t>(column));
  if (display.vtext_mode == 1) offset = wrap_in_ring(g, offset);
  services.port_out16(kGraphicsIndex, graphics_word(GC_ENABLE_SET_RESET, 0x0F));
  // A font taller than the store's rows can't be; never read past them.
  const int rows = std::clamp<int>(display.font.glyph_rows, 0, static_cast<int>(glyph.size()));
  for (int r = 0; r < rows; ++r) {
    const uint16_t word = rows_of_glyph[static_cast<size_t>(r)];
    const auto left = static_cast<uint8_t>(word & 0xFF);
    const uint16_t address = add16(vram_start, offset);
    // Set/Reset supplies the colour; the byte written only triggers the write.
    services.port_out16(kGraphicsIndex, graphics_word(GC_BIT_MASK, left));
    services.memory_write8(hw::kVgaSegment, address, left);
    services.port_out16(kGraphicsIndex,
                        graphics_word(GC_BIT_MASK, static_cast<uint8_t>(word >> 8)));
    services.memory_write8(hw::kVgaSegment, add16(address, 1), left);
    services.port_out16(kGraphicsIndex, graphics_word(GC_BIT_MASK, 0xFF));
    offset = add16(offset, bytes_per_line);
  }
}

void store_word(Services& services, uint16_t segment, uint16_t address, uint16_t word) {
  services.memory_write8(segment, address, static_cast<uint8_t>(word & 0xFF));
  services.memory_write8(segment, add16(address, 1), static_cast<uint8_t>(word >> 8));
}

// Even scan lines in one bank, odd ones in the other; all sixteen are
// written so rows a short font leaves blank come out dark.
void paint_palmtop(const Display& display, int16_t column, int16_t row, const Glyph& glyph) {
  const ScreenGeometry& g = display.records.screen_geometry;
  uint16_t pair_offset =
      static_cast<uint16_t>(mul16(static_cast<uint16_t>(row), g.bytes_per_line) / 2);
  uint16_t offset = add16(mul16(pair_offset, g.cell_height), static_cast<uint16_t>(column));
  for (size_t r = 0; r < glyph.size(); r += 2) {
    uint16_t address = add16(g.vram_start, offset);
    store_word(display.services, hw::kPalmtopEvenBank, address, glyph[r]);
    store_word(display.services, hw::kPalmtopOddBank, address, glyph[r + 1]);
    offset = add16(offset, g.bytes_per_line);
  }
}

}  // namespace

void paint_glyph(const Display& display, int16_t column, int16_t row, int16_t slot) {
  const ScreenGeometry& g = display.records.screen_geometry;
  if (column > g.columns - 2) return;
  console_print(display.services, "  ");
  display.services.port_out16(kGraphicsIndex, graphics_word(GC_MODE, 0x00));
  const Glyph& glyph = glyph_at(display.font, slot);
  if (g.palmtop == 0) {
    paint_vga(display, column, row, glyph);
  } else {
    paint_palmtop(display, column, row, glyph);
  }
  if (display.printer_kind != PRINTER_NONE) {
    print_glyph({display.services, display.printer_kind, display.font}, slot);
  }
}

}  // namespace vokri
