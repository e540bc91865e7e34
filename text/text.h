// Text interpretation: text modes, detection, markers and line composition.
#pragma once

#include <cstdint>

#include "control/control.h"
#include "text/reading.h"

namespace vokri {

struct TextRecords {
  // on-marker, off-marker, alternate on-marker, alternate off-marker.
  char marker_set[4][20] = {};
  int16_t hangul_on = 0;
};

int16_t detect_text_mode(const LineTable& line_table);
void set_mode_label(System& system);
// The pager's mode switch: next mode in the cycle, then the label.
void next_text_mode(System& system);

void set_marker_style(System& system, int16_t style);
void draw_line(System& system, int16_t row, const char* line);

}  // namespace vokri
