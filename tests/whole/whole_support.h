// Small helpers shared by the whole-program tests.
#pragma once

#include <string>
#include <vector>

#include "tests/support/font_writer.h"
#include "tests/support/sim_run.h"

namespace vokri::testing {

// A bare font whose every slot has its own bitmap, so a painted glyph tells
// its slot.
inline const TempFile& numbered_font() {
  static const TempFile font(bare_font_bytes(FontGlyphs{.fill = GlyphFill::NUMBERED}));
  return font;
}

inline std::string font_option() { return "-f" + numbered_font().path(); }

// Lines "line 0\n" ... for paging tests.
inline std::string numbered_lines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + "\n";
  return text;
}

// The top line number as the status line shows it (columns 20 to 23).
inline std::string shown_top_line(const Snapshot& screen) { return screen.text[0].substr(20, 4); }

}  // namespace vokri::testing
