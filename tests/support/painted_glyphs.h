// Glyphs painted as the system's painter paints them, and fonts that hold
// them, for tests of the monitor.
#pragma once

#include <initializer_list>
#include <memory>
#include <utility>

#include "font/font.h"
#include "machine/pc/pc.h"

namespace vokri {

// A glyph whose rows differ from those of every other `seed`.
inline Glyph patterned(int seed) {
  Glyph g{};
  for (int r = 0; r < 16; ++r)
    g[static_cast<size_t>(r)] = static_cast<uint16_t>(seed * 7919 + r * 257 + 1);
  return g;
}

// The glyph painter's writes: set/reset colour `colour` through the bit mask,
// latches never loaded. The palmtop gets both banks of every scan line pair.
inline void paint(Pc& pc, int column, int row, const Glyph& glyph, uint8_t colour = 0x0F) {
  const int pitch = pc.bytes_per_line();
  const uint16_t start = pc.vram_start();
  if (pc.config().palmtop) {
    int offset = row * pitch / 2 * pc.cell_height() + column;
    for (int r = 0; r < 16; r += 2, offset += pitch) {
      for (int half = 0; half < 2; ++half) {
        uint16_t word = glyph[static_cast<size_t>(r + half)];
        uint16_t segment = half ? 0xBA00 : 0xB800;
        pc.memory_write8(segment, static_cast<uint16_t>(start + offset), word & 0xFF);
        pc.memory_write8(segment, static_cast<uint16_t>(start + offset + 1), word >> 8);
      }
    }
    return;
  }
  pc.port_out16(0x3CE, 0x0005);
  pc.port_out16(0x3CE, static_cast<uint16_t>(colour << 8 | 0x00));
  pc.port_out16(0x3CE, 0x0F01);
  int offset = row * pitch * pc.cell_height() + column;
  for (int r = 0; r < 16; ++r, offset += pitch) {
    uint16_t word = glyph[static_cast<size_t>(r)];
    pc.port_out16(0x3CE, static_cast<uint16_t>((word & 0xFF) << 8 | 0x08));
    pc.memory_write8(0xA000, static_cast<uint16_t>(start + offset), 0);
    pc.port_out16(0x3CE, static_cast<uint16_t>((word & 0xFF00) | 0x08));
    pc.memory_write8(0xA000, static_cast<uint16_t>(start + offset + 1), 0);
  }
  pc.port_out16(0x3CE, 0xFF08);
}

inline std::unique_ptr<FontRecords> font_with(std::initializer_list<std::pair<int, Glyph>> glyphs) {
  auto font = std::make_unique<FontRecords>();
  for (const auto& [slot, glyph] : glyphs) font->glyph_store[static_cast<size_t>(slot)] = glyph;
  font->loaded = true;
  return font;
}

}  // namespace vokri
