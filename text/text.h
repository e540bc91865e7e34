// Text interpretation: text modes, detection, markers and line composition.
#pragma once

#include <cstdint>

#include "control/control.h"

namespace vokri {

enum : int16_t { MODE_AUTO = -1, MODE_AN = 0, MODE_TEXT = 1, MODE_KW = 2, MODE_KS = 3 };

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
void ks_to_sjis(uint16_t& lead, uint16_t& trail);
void draw_line(System& system, int16_t row, const char* line);

}  // namespace vokri
