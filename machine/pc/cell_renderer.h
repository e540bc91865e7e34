// Draws console cells into video memory with the console font, so that
// video memory shows what the console shows. With `deferred`, a drawing
// waits until video memory is next read (flush), and the scan lines that
// CPU writes replace in the meantime are never drawn: the glyph painter
// clears two cells and covers them whole.
#pragma once

#include <cstdint>
#include <vector>

#include "machine/pc/text_console.h"
#include "machine/pc/video_ram.h"

namespace vokri {

class CellRenderer {
 public:
  CellRenderer(const TextConsole& console, VideoRam& ram, int cell_height, bool deferred);

  // Foreground attribute & 0Fh, background (attribute >> 4) & 7.
  void render(int row, int column);
  void move_span(int from_row, int to_row, int left, int right);
  // A CPU write replaced scan line `line` of the cell; true when that line
  // of a waiting drawing was still to be drawn.
  bool replaced(int row, int column, int line) {
    if (!deferred_) return false;
    Drawing& drawing = drawings_[static_cast<size_t>(row * columns_ + column)];
    const uint64_t bit = uint64_t{1} << line;
    if (!drawing.waiting || (drawing.replaced & bit)) return false;
    drawing.replaced |= bit;
    if (drawing.replaced == all_lines_) drawing.waiting = false;
    return true;
  }
  // Draws what waits.
  void flush();

 private:
  struct Drawing {
    const uint8_t* rows = nullptr;
    int stride = 1;
    VideoRam::Colours colours;
    uint64_t replaced = 0;  // scan lines written since, one bit each
    bool waiting = false;
  };
  void draw(int row, int column, const Drawing& drawing);

  // The 16 font rows of the cell's glyph, one byte each.
  const uint8_t* glyph_rows(int row, int column, int& stride) const;

  const TextConsole& console_;
  VideoRam& ram_;
  int cell_height_;
  std::vector<uint8_t> font_row_;  // font row of each scan line of a cell
  bool deferred_;
  int columns_;
  uint64_t all_lines_;             // a bit for each scan line of a cell
  std::vector<Drawing> drawings_;  // per cell
  std::vector<int> waiting_;       // cells whose drawing may wait
};

}  // namespace vokri
