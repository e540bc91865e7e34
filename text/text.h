// Text interpretation: text modes, detection, markers and line composition.
#pragma once

#include <cstdint>
#include <span>

#include "display/display.h"
#include "font/font.h"
#include "text/reading.h"
#include "text/settings.h"

namespace vokri {

class Services;

// The most lines a text holds; the loader stops there.
constexpr int kMaxLines = 1000;

// Stored lines: zero-terminated, each with its line feed when it had one.
// A loaded text ends at its last line or at the empty slot after it.
using Lines = std::span<const char* const>;

struct TextRecords {
  // on-marker, off-marker, alternate on-marker, alternate off-marker.
  char marker_set[4][20] = {};
  int16_t hangul_on = 0;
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

// The mode that the loaded lines look like: MODE_AN, MODE_KS or MODE_KW.
int16_t detect_text_mode(Lines line_table);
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
// One stored line on screen row `row` (and to the printer when printing),
// from hangul_on and leaving it as the line's end has it.
void draw_line(const Text& text, int16_t row, const char* line);

}  // namespace vokri
