#include <algorithm>

#include "preview/detail.h"

namespace vokri::preview {

void draw_glyph(Printer& printer, const Glyph* glyph, int64_t x, int64_t dot_units) {
  if (!glyph) return;
  int64_t top = printer.paper.y();
  if (printer.paper.counting()) {
    bool any = std::any_of(glyph->rows.begin(), glyph->rows.end(), [](uint32_t r) { return r; });
    if (any)
      printer.paper.ink(x, top, glyph->width * dot_units,
                        static_cast<int64_t>(glyph->rows.size()) * dot_units);
    return;
  }
  for (size_t r = 0; r < glyph->rows.size(); ++r)
    for (int c = 0; c < glyph->width; ++c)
      if ((glyph->rows[r] >> (glyph->width - 1 - c)) & 1)
        printer.paper.ink(x + c * dot_units, top + static_cast<int64_t>(r) * dot_units, dot_units,
                          dot_units);
}

void carriage_return(Printer& printer) { printer.head.x = printer.head.left_margin; }

void next_tab(Printer& printer) {
  Head& head = printer.head;
  if (head.tabs.empty()) {
    int64_t step = 8 * head.pitch;
    head.x = head.left_margin + ((head.x - head.left_margin) / step + 1) * step;
    return;
  }
  auto it = std::upper_bound(head.tabs.begin(), head.tabs.end(), head.x);
  if (it != head.tabs.end()) head.x = *it;
}

// A dot fills the cell it is addressed in: as wide as the column step, and
// as tall as that too but never taller than the pin pitch. So an image at
// the finest step (ESC/P 360 dpi, printed in two passes half a pin apart)
// keeps its rows apart, and a coarse one (the 120-dpi columns of a glyph
// image) prints solid, as the pins' overlapping dots do on paper.
bool draw_bit_image(Printer& printer, const BitImage& image) {
  int64_t top = printer.paper.y();
  int64_t height = std::min(image.column_units, image.pin_units);
  for (int c = 0; c < image.columns; ++c) {
    int64_t x = printer.head.x + c * image.column_units;
    for (int b = 0; b < image.bytes; ++b) {
      int byte = printer.in.get();
      if (byte < 0) return false;
      for (int bit = 0; bit < 8; ++bit) {
        if (!((byte >> (image.msb_top ? 7 - bit : bit)) & 1)) continue;
        printer.paper.ink(x, top + (b * 8 + bit) * image.pin_units, image.column_units, height);
      }
    }
  }
  printer.head.x += image.columns * image.column_units;
  return true;
}

}  // namespace vokri::preview
