// Text interpretation: text modes, detection, markers and line composition.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "display/display.h"
#include "font/font.h"
#include "text/reading.h"
#include "text/settings.h"

namespace vokri {

class Services;

// The loaded text cut into screen rows for the current mode, markers, tab
// width and columns. An entry holds a row's first byte (its offset shifted
// left one) and the Hangul state at its start (the low bit), 8 bytes a row.
struct RowTable {
  std::string_view text;  // the whole text; a zero follows it
  std::vector<uint64_t> rows;
};

// The bytes [begin, end) of a text.
struct ByteSpan {
  size_t begin = 0;
  size_t end = 0;
};

struct TextRecords {
  // on-marker, off-marker, alternate on-marker, alternate off-marker.
  char marker_set[4][20] = {};
  int16_t hangul_on = 0;
  RowTable line_table;
  // Spans of line_table's text, ascending and apart, whose characters are
  // drawn black on white: a search's matches.
  std::vector<ByteSpan> highlights;
};

// What composition works on: it reads the settings, the screen and the
// font, and writes the labels through the display.
struct Text {
  Services& services;
  Settings& settings;
  TextRecords& records;
  DisplayRecords& display;
  const FontRecords& font;
};

// The display as composition paints on it.
Display display_of(const Text& text);

// The mode that the text looks like: MODE_AN, MODE_KS or MODE_KW. It looks
// at the text in pieces of `columns` bytes (at most 255) up to each line
// feed, a zero ending what it sees of its piece, the first 1000 pieces only.
int16_t detect_text_mode(std::string_view text, int16_t columns);
// The label of text_mode into entry 0 of the labels.
void set_mode_label(const Text& text);
// The pager's mode switch: next mode in the cycle, then the label.
void next_text_mode(const Text& text);

// marker_set and the marker label for a marker style.
void set_marker_style(const Text& text, int16_t style);
// The pager's marker switch: next style in the cycle, then set_marker_style.
void next_marker_style(const Text& text);

// The Hangul state the next line starts from.
void set_hangul_on(const Text& text, int16_t on);
// The spans (ascending, apart) of the text shown black on white, console
// text and glyphs alike, until cleared.
void set_highlights(const Text& text, std::vector<ByteSpan> spans);
void clear_highlight(const Text& text);
// One row of the text on screen row `row` (and to the printer when
// printing), from hangul_on and leaving it as the row's end has it. A line
// feed ends it.
void draw_line(const Text& text, int16_t row, std::string_view line);

// Cuts `whole_text` into line_table's rows as composition shows them: a row
// never starts inside a character or a marker and never runs past the
// screen's right edge (past `columns`, in the second form). The Hangul
// state starts off.
void cut_rows(const Text& text, std::string_view whole_text);
void cut_rows(const Text& text, std::string_view whole_text, int columns);
// The columns one row may fill: the screen's, or a printed row's while
// printing (the screen then shows what fits of it).
int row_columns(const Text& text);
// The index of the last row; -1 for an empty text.
int32_t last_line(const RowTable& table);
std::size_t row_offset(const RowTable& table, int32_t row);
std::string_view row_text(const RowTable& table, int32_t row);
// The Hangul state at the start of a row.
int16_t line_state(const RowTable& table, int32_t row);
void set_line_state(RowTable& table, int32_t row, int16_t on);
// The row that holds the byte at `offset` (the last row past the end).
int32_t row_holding(const RowTable& table, std::size_t offset);

}  // namespace vokri
