// Pictures of the emulated monitor: 16-colour indexed images, as PNG files.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "machine/pc/pc.h"

namespace vokri {

struct Rgb {
  uint8_t red = 0, green = 0, blue = 0;
};

using Palette16 = std::array<Rgb, 16>;

// The standard 16-colour VGA palette (colour 6 brown, not dark yellow).
const Palette16& vga_palette();

struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // row by row, each 0..15
};

// The monitor pixel for pixel, colours 0..15 (the palmtop's lit pixels 15).
IndexedImage monitor_image(const Pc& pc);

// Returns an empty string on success, else what went wrong.
std::string write_png(const std::string& path, const IndexedImage& image, const Palette16& palette);

}  // namespace vokri
