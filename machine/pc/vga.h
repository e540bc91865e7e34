// The VGA graphics controller and its latches: the data path between the CPU
// and the four planes at A000h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

namespace vokri {

using PlaneBytes = std::array<uint8_t, 4>;

// Graphics controller registers 00h-08h, with mode 12h's values at start.
struct GraphicsRegisters {
  uint8_t index = 0;               // 0x3CE
  uint8_t set_reset = 0x00;        // 00h: colour for planes with set/reset enabled
  uint8_t enable_set_reset = 0;    // 01h: planes that take set/reset in write mode 0
  uint8_t color_compare = 0;       // 02h: colour that read mode 1 looks for
  uint8_t data_rotate = 0;         // 03h: bits 0-2 rotate count, 3-4 function
  uint8_t read_map_select = 0;     // 04h: plane read in read mode 0
  uint8_t mode = 0;                // 05h: bits 0-1 write mode, bit 3 read mode
  uint8_t miscellaneous = 0x05;    // 06h: graphics mode, memory at A000h
  uint8_t color_dont_care = 0x0F;  // 07h: planes that read mode 1 compares
  uint8_t bit_mask = 0xFF;         // 08h: bits taken from the CPU side, others from the latches
};

constexpr int kGraphicsRegisterCount = 9;

uint8_t graphics_register(const GraphicsRegisters& regs, uint8_t index);
void set_graphics_register(GraphicsRegisters& regs, uint8_t index, uint8_t value);

// What a CPU write of `cpu_byte` stores in the four planes, given the latches
// (all planes enabled by the sequencer's map mask).
PlaneBytes vga_write_any(const GraphicsRegisters& regs, const PlaneBytes& latches,
                         uint8_t cpu_byte);

// A byte of each plane as one word, in memory order.
inline uint32_t plane_word(const PlaneBytes& bytes) {
  uint32_t word;
  std::memcpy(&word, bytes.data(), sizeof word);
  return word;
}

inline PlaneBytes plane_bytes(uint32_t word) {
  PlaneBytes bytes;
  std::memcpy(bytes.data(), &word, sizeof word);
  return bytes;
}

// The glyph painter's write (write mode 0, Set/Reset on every plane, the
// value replacing the latch) needs only the Set/Reset colour, one byte a
// plane in the bytes of a word; other settings give nothing.
inline std::optional<uint32_t> set_reset_word(const GraphicsRegisters& regs) {
  if ((regs.mode & 3) != 0 || regs.enable_set_reset != 0x0F || (regs.data_rotate & 0x18) != 0)
    return std::nullopt;
  PlaneBytes colours;
  for (size_t p = 0; p < 4; ++p) colours[p] = (regs.set_reset >> p) & 1 ? 0xFF : 0x00;
  return plane_word(colours);
}

// The four planes written with a Set/Reset word through the bit mask.
inline uint32_t set_reset_write(uint32_t colour, uint8_t bit_mask, uint32_t latches) {
  const uint32_t mask = bit_mask * 0x01010101u;
  return (colour & mask) | (latches & ~mask);
}

inline PlaneBytes vga_write(const GraphicsRegisters& regs, const PlaneBytes& latches,
                            uint8_t cpu_byte) {
  if (auto colour = set_reset_word(regs))
    return plane_bytes(set_reset_write(*colour, regs.bit_mask, plane_word(latches)));
  return vga_write_any(regs, latches, cpu_byte);
}

// What a CPU read returns once the latches hold the four planes' bytes.
uint8_t vga_read(const GraphicsRegisters& regs, const PlaneBytes& latches);

}  // namespace vokri
