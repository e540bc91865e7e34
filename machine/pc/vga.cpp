/*
 * Works out what the VGA graphics controller makes of a byte on its way between the CPU and the
 * four planes. The functions work only on the registers and latches passed in: the caller fills
 * the latches before a read or write and stores the planes that vga_write_any returns. vga_write
 * in the header handles one common register setting itself and comes here for the rest, so both
 * must give the same result for that setting.
 */
#include "machine/pc/vga.h"

#include <cstddef>

#include "machine/hardware.h"

namespace vokri {
namespace {

// Data Rotate bits 3-4: how the rotated byte meets the latch.
enum : uint8_t { FUNCTION_REPLACE = 0, FUNCTION_AND = 1, FUNCTION_OR = 2, FUNCTION_XOR = 3 };

// Spreads one plane's bit of a colour over eight pixels: colour 0x0A gives 0xFF for planes 1 and 3
// and 0x00 for planes 0 and 2.
uint8_t expand(uint8_t bits, int plane) { return (bits >> plane) & 1 ? 0xFF : 0x00; }

// Bits leaving at the right come back at the left: 0x81 by 1 gives 0xC0. A count of 0 returns the
// value as it was.
uint8_t rotate_right(uint8_t value, int count) {
  count &= 7;
  return static_cast<uint8_t>((value >> count) | (value << ((8 - count) & 7)));
}

uint8_t combine(uint8_t function, uint8_t value, uint8_t latch) {
  switch (function) {
    case FUNCTION_AND:
      return static_cast<uint8_t>(value & latch);
    case FUNCTION_OR:
      return static_cast<uint8_t>(value | latch);
    case FUNCTION_XOR:
      return static_cast<uint8_t>(value ^ latch);
    default:
      return value;
  }
}

// Bits set in the mask come from the value, the others from the latch: 0xAA over 0x55 through mask
// 0xF0 gives 0xA5.
uint8_t merge(uint8_t value, uint8_t latch, uint8_t mask) {
  return static_cast<uint8_t>((value & mask) | (latch & ~mask));
}

}  // namespace

uint8_t graphics_register(const GraphicsRegisters& regs, uint8_t index) {
  switch (index) {
    case hw::GC_SET_RESET:
      return regs.set_reset;
    case hw::GC_ENABLE_SET_RESET:
      return regs.enable_set_reset;
    case hw::GC_COLOR_COMPARE:
      return regs.color_compare;
    case hw::GC_DATA_ROTATE:
      return regs.data_rotate;
    case hw::GC_READ_MAP_SELECT:
      return regs.read_map_select;
    case hw::GC_MODE:
      return regs.mode;
    case hw::GC_MISCELLANEOUS:
      return regs.miscellaneous;
    case hw::GC_COLOR_DONT_CARE:
      return regs.color_dont_care;
    case hw::GC_BIT_MASK:
      return regs.bit_mask;
    default:
      return 0;
  }
}

// Bits outside a register's mask are dropped here, so 0xFF written to Data Rotate reads back as
// 0x1F. An unknown index changes nothing.
void set_graphics_register(GraphicsRegisters& regs, uint8_t index, uint8_t value) {
  switch (index) {
    case hw::GC_SET_RESET:
      regs.set_reset = value & 0x0F;
      break;
    case hw::GC_ENABLE_SET_RESET:
      regs.enable_set_reset = value & 0x0F;
      break;
    case hw::GC_COLOR_COMPARE:
      regs.color_compare = value & 0x0F;
      break;
    case hw::GC_DATA_ROTATE:
      regs.data_rotate = value & 0x1F;
      break;
    case hw::GC_READ_MAP_SELECT:
      regs.read_map_select = value & 0x03;
      break;
    case hw::GC_MODE:
      regs.mode = value & 0x7B;
      break;
    case hw::GC_MISCELLANEOUS:
      regs.miscellaneous = value & 0x0F;
      break;
    case hw::GC_COLOR_DONT_CARE:
      regs.color_dont_care = value & 0x0F;
      break;
    case hw::GC_BIT_MASK:
      regs.bit_mask = value;
      break;
    default:
      break;
  }
}

PlaneBytes vga_write_any(const GraphicsRegisters& regs, const PlaneBytes& latches,
                         uint8_t cpu_byte) {
  const int write_mode = regs.mode & 3;
  // Write mode 1 copies the latches whole; the CPU byte, function and bit mask play no part.
  if (write_mode == 1) return latches;

  const uint8_t function = (regs.data_rotate >> 3) & 3;
  const uint8_t rotated = rotate_right(cpu_byte, regs.data_rotate & 7);
  uint8_t mask = regs.bit_mask;
  // In write mode 3 the CPU byte narrows the mask, and the colour comes from Set/Reset on all
  // planes, whatever the enable bits say.
  if (write_mode == 3) mask = static_cast<uint8_t>(mask & rotated);

  PlaneBytes planes{};
  for (int p = 0; p < 4; ++p) {
    uint8_t value;
    if (write_mode == 0)
      value = (regs.enable_set_reset >> p) & 1 ? expand(regs.set_reset, p) : rotated;
    else if (write_mode == 2)
      value = expand(cpu_byte, p);
    else
      value = expand(regs.set_reset, p);
    const uint8_t latch = latches[static_cast<size_t>(p)];
    planes[static_cast<size_t>(p)] = merge(combine(function, value, latch), latch, mask);
  }
  return planes;
}

uint8_t vga_read(const GraphicsRegisters& regs, const PlaneBytes& latches) {
  if ((regs.mode & 0x08) == 0) return latches[regs.read_map_select & 3];
  // Read mode 1: a bit is set where the pixel's colour, in the planes that
  // count, is the compare colour.
  uint8_t differs = 0;
  // With compare colour 0x0F, all planes counted and latches FF, FF, FF, F0, the low four pixels
  // differ and the read returns 0xF0. With no plane counted it returns 0xFF.
  for (int p = 0; p < 4; ++p) {
    if ((regs.color_dont_care >> p) & 1)
      differs |=
          static_cast<uint8_t>(latches[static_cast<size_t>(p)] ^ expand(regs.color_compare, p));
  }
  return static_cast<uint8_t>(~differs);
}

}  // namespace vokri
