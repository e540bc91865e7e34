// Draws console cells into video memory with the console font, so that
// video memory shows what the console shows.
#pragma once

#include <cstdint>
#include <vector>

#include "machine/pc/text_console.h"
#include "machine/pc/video_ram.h"

namespace vokri {

class CellRenderer {
 public:
  CellRenderer(const TextConsole& console, VideoRam& ram, int cell_height);

  // Foreground attribute & 0Fh, background (attribute >> 4) & 7.
  void render(int row, int column);
  void move_span(int from_row, int to_row, int left, int right);

 private:
  // The 16 font rows of the cell's glyph, one byte each.
  const uint8_t* glyph_rows(int row, int column, int& stride) const;

  const TextConsole& console_;
  VideoRam& ram_;
  int cell_height_;
  std::vector<uint8_t> font_row_;  // font row of each scan line of a cell
};

}  // namespace vokri
