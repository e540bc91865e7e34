#include <algorithm>
#include <span>

#include "display/display.h"
#include "font/font.h"
#include "machine/hardware.h"
#include "machine/services.h"
#include "printer/printer.h"

namespace vokri {

namespace {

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

uint16_t vga_offset(const Display& display, int16_t column, int16_t row) {
  const ScreenGeometry& g = display.records.screen_geometry;
  uint16_t offset = add16(mul16(mul16(static_cast<uint16_t>(row), g.bytes_per_line), g.cell_height),
                          static_cast<uint16_t>(column));
  return display.vtext_mode == 1 ? wrap_in_ring(g, offset) : offset;
}

// A font taller than the store's rows can't be; never read past them.
size_t glyph_rows(const Display& display, const Glyph& glyph) {
  return static_cast<size_t>(
      std::clamp<int>(display.font.glyph_rows, 0, static_cast<int>(glyph.size())));
}

void paint_vga(const Display& display, int16_t column, int16_t row, const Glyph& glyph) {
  const ScreenGeometry& g = display.records.screen_geometry;
  uint16_t offset = vga_offset(display, column, row);
  display.services.port_out16(kGraphicsIndex, graphics_word(GC_ENABLE_SET_RESET, 0x0F));
  // The bit mask lets Set/Reset colour the 1 bits; the byte stored only
  // triggers the write.
  display.services.masked_row_stores(hw::kVgaSegment, add16(g.vram_start, offset), g.bytes_per_line,
                                     std::span(glyph).first(glyph_rows(display, glyph)));
}

// The dots in black over the light grey (colour 7) of reverse video, as
// the console writes reverse text: the pixels around the dots take colour 7
// through the bit mask, planes 0 to 2 from Set/Reset and plane 3 from the
// zero stored; the dots keep the latches' black, as the plain painter's
// surroundings do.
void paint_vga_black(const Display& display, int16_t column, int16_t row, const Glyph& glyph) {
  const ScreenGeometry& g = display.records.screen_geometry;
  Services& services = display.services;
  uint16_t address = add16(g.vram_start, vga_offset(display, column, row));
  services.port_out16(kGraphicsIndex, graphics_word(GC_ENABLE_SET_RESET, 0x07));
  for (uint16_t word : std::span(glyph).first(glyph_rows(display, glyph))) {
    for (uint16_t half = 0; half < 2; ++half) {
      auto around = static_cast<uint8_t>(~(half == 0 ? word & 0xFF : word >> 8));
      services.port_out16(kGraphicsIndex, graphics_word(hw::GC_BIT_MASK, around));
      services.memory_write8(hw::kVgaSegment, add16(address, half), 0x00);
    }
    address = add16(address, g.bytes_per_line);
  }
  services.port_out16(kGraphicsIndex, graphics_word(hw::GC_BIT_MASK, 0xFF));
  services.port_out16(kGraphicsIndex, graphics_word(GC_ENABLE_SET_RESET, 0x0F));
}

void store_word(Services& services, uint16_t segment, uint16_t address, uint16_t word) {
  services.memory_write8(segment, address, static_cast<uint8_t>(word & 0xFF));
  services.memory_write8(segment, add16(address, 1), static_cast<uint8_t>(word >> 8));
}

// Even scan lines in one bank, odd ones in the other; all sixteen are
// written so rows a short font leaves blank come out dark.
void paint_palmtop(const Display& display, int16_t column, int16_t row, const Glyph& glyph,
                   bool black) {
  const ScreenGeometry& g = display.records.screen_geometry;
  uint16_t pair_offset =
      static_cast<uint16_t>(mul16(static_cast<uint16_t>(row), g.bytes_per_line) / 2);
  uint16_t offset = add16(mul16(pair_offset, g.cell_height), static_cast<uint16_t>(column));
  for (size_t r = 0; r < glyph.size(); r += 2) {
    uint16_t address = add16(g.vram_start, offset);
    uint16_t even = black ? static_cast<uint16_t>(~glyph[r]) : glyph[r];
    uint16_t odd = black ? static_cast<uint16_t>(~glyph[r + 1]) : glyph[r + 1];
    store_word(display.services, hw::kPalmtopEvenBank, address, even);
    store_word(display.services, hw::kPalmtopOddBank, address, odd);
    offset = add16(offset, g.bytes_per_line);
  }
}

// One copy for each colour, so that the plain glyph's has no other's steps.
template <bool kBlack>
void paint(const Display& display, int16_t column, int16_t row, int16_t slot) {
  const ScreenGeometry& g = display.records.screen_geometry;
  if (column > g.columns - 2) return;
  display.services.console_write_bytes("  ");
  display.services.port_out16(kGraphicsIndex, graphics_word(GC_MODE, 0x00));
  const Glyph& glyph = glyph_at(display.font, slot);
  if (g.palmtop != 0) {
    paint_palmtop(display, column, row, glyph, kBlack);
  } else if constexpr (kBlack) {
    paint_vga_black(display, column, row, glyph);
  } else {
    paint_vga(display, column, row, glyph);
  }
  if (display.printer_kind != PRINTER_NONE) {
    print_glyph({display.services, display.printer_kind, display.font}, slot);
  }
}

}  // namespace

void paint_glyph(const Display& display, int16_t column, int16_t row, int16_t slot) {
  paint<false>(display, column, row, slot);
}

void paint_inverted_glyph(const Display& display, int16_t column, int16_t row, int16_t slot) {
  paint<true>(display, column, row, slot);
}

}  // namespace vokri
