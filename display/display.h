// Display: the screen probe, the console frame and the glyph painter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "font/font.h"

namespace vokri {

class Services;

struct ScreenGeometry {
  int16_t columns = 0;
  int16_t last_row = 0;
  uint16_t cell_height = 0;
  uint16_t bytes_per_line = 0;
  uint16_t ring_size = 0;
  uint16_t vram_start = 0;
  int16_t palmtop = 0;
};

// Six Shift_JIS bytes (six display columns) and a terminating zero.
using FkeyLabel = char[7];

struct DisplayRecords {
  ScreenGeometry screen_geometry;
  // F1 to F10; entry 0 is the mode label, entry 1 the marker label.
  FkeyLabel fkey_labels[10] = {" \x82\x60\x82\x6d ",
                               "[:    ",
                               "      ",
                               "      ",
                               "      ",
                               "      ",
                               "      ",
                               "      ",
                               "      ",
                               "\x8f\x49\x97\xb9  "};
  // Digits of each line-number field of the status line: 4, or more for a
  // text whose last row number needs them.
  int line_number_width = 4;
  // The text is still being cut: the row count is the count so far.
  bool line_count_growing = false;
};

// What the display's operations work on; the painter also reads the glyphs
// and, when printing, prints each glyph it paints. The two settings are
// fixed once the options are read.
struct Display {
  Services& services;
  DisplayRecords& records;
  const FontRecords& font;
  int16_t vtext_mode;
  int16_t printer_kind;
};

// Fills screen_geometry from the BIOS data area and the CRT controller.
void probe_screen(const Display& display);
// 1 on the palmtop (INT 15h answers "HP"), else 0.
int16_t is_palmtop(Services& services);
// vram_start from the CRT controller's display start.
void read_vram_start(const Display& display);
// The ring for option "go": one row of character cells more than the probe's.
void widen_ring(ScreenGeometry& geometry);

// Graphics controller and repeat rate as the system needs them; clears.
void reset_display(const Display& display);
// What the status line shows of a name: from its first `start` bytes
// dropped, after `dots` dots.
struct NameFit {
  size_t start = 0;
  int dots = 0;
};
NameFit fit_name(std::string_view name, int room);
// A font code (Shift_JIS form) to paint over two spaces at byte `offset`.
struct NameGlyph {
  size_t offset;
  uint16_t code;
};
// A name as the status line shows it: Shift_JIS, with two spaces where a
// Hangul glyph goes.
struct StatusName {
  std::string text;
  std::vector<NameGlyph> glyphs;
};
// A name in UTF-8 (a byte beyond ASCII, and valid UTF-8) through the code
// pages: a character of Shift_JIS as itself, a Hangul one as its glyph, any
// other as '?'; any other name as it is.
StatusName status_name(Services& services, std::string_view name);
// The input's name in at most `room` columns: a longer one loses its left
// end to "...", so its own name stays.
std::string fit_display_name(std::string_view name, int room);
// Clears and draws the status line and the function-key labels, cut to the
// screen's width.
void draw_frame(const Display& display, int32_t last_line, std::string_view display_name);
// Widens the line-number fields for a text whose last row is `last_line`;
// `growing` while more rows are still to come.
void set_line_count(DisplayRecords& display, int32_t last_line, bool growing = false);
// The status line drawn again over what is there, for a text whose row
// count has changed, with `top_line` as the position.
void redraw_status_line(const Display& display, int32_t last_line, int32_t top_line,
                        std::string_view display_name);
// The ten labels on the bottom row, over what is there.
void draw_fkey_labels(const Display& display);
// Replaces label `index` (0 to 9) with six bytes of `label`.
void set_fkey_label(DisplayRecords& display, int index, const char* label);
// The console cursor to `column`, `row` (INT 10h 02h).
void set_cursor(Services& services, int16_t column, int16_t row);
// The top line's number in the status line; a question mark for
// kUnknownLine (rows shown before the cut has counted up to them).
constexpr int32_t kUnknownLine = -1;
void show_line_number(const Display& display, int32_t n);
// The text area one line up or down, then the top line's number `n`.
void scroll_up_line(const Display& display, int32_t n);
void scroll_down_line(const Display& display, int32_t n);

// Two spaces to the console and the glyph of `slot` over them in video
// memory; nothing when it would not fit at `column`.
void paint_glyph(const Display& display, int16_t column, int16_t row, int16_t slot);
// The same in reverse video, for a caller that has the console writing black
// on white: the glyph's dots go black.
void paint_inverted_glyph(const Display& display, int16_t column, int16_t row, int16_t slot);
// The same in reverse video, for a caller that has the console writing black
// on white: the glyph's dots go black.
void paint_inverted_glyph(const Display& display, int16_t column, int16_t row, int16_t slot);

}  // namespace vokri
