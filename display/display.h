// Display: screen probe, console frame and glyph painter.
#pragma once

#include <cstdint>

namespace vokri {

struct System;

struct ScreenGeometry {
  int16_t columns = 0;
  int16_t last_row = 0;
  uint16_t cell_height = 0;
  uint16_t bytes_per_line = 0;
  uint16_t ring_size = 0;
  uint16_t vram_start = 0;
  int16_t palmtop = 0;
};

struct DisplayRecords {
  ScreenGeometry screen_geometry;
  // Ten labels of six Shift_JIS bytes and a terminating zero, F1 to F10.
  char fkey_labels[10][7] = {
      " \x82\x60\x82\x6d ", "[:    ", "      ", "      ", "      ",
      "      ",             "      ", "      ", "      ", "\x8f\x49\x97\xb9  "};
};

void probe_screen(System& system);
int16_t is_palmtop(System& system);
void read_vram_start(System& system);

void reset_display(System& system);
void draw_frame(System& system);
void set_cursor(System& system, int16_t column, int16_t row);
void show_line_number(System& system, int16_t n);
void scroll_up_line(System& system, int16_t n);
void scroll_down_line(System& system, int16_t n);

void paint_glyph(System& system, int16_t column, int16_t row, int16_t slot);

}  // namespace vokri
