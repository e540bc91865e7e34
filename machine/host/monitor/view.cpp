/*
 * Lays recognised glyphs over a copy of the console's cells, leaving attributes as they were.
 */
#include "machine/host/monitor/monitor.h"

namespace vokri {

namespace {

void cover(Screen& screen, const RecognisedGlyph& glyph) {
  const int row = glyph.row, column = glyph.column;
  // Must precede the writes, which would hide a kContinuation at `column`: a glyph at 5 over a
  // character in 4 and 5 turns cell 4 into kPlaceholder.
  break_covered_halves(screen, row, column, column + 1);
  screen.at(row, column).character = glyph.character.code_point().value_or(kPlaceholder);
  screen.at(row, column + 1).character = kContinuation;
}

}  // namespace

Screen view_screen(Screen console, const std::vector<RecognisedGlyph>& glyphs) {
  for (const RecognisedGlyph& glyph : glyphs) {
    // A glyph needs two cells: of 80 columns, 78 is the last it can start in.
    if (glyph.row < 0 || glyph.row >= console.rows || glyph.column < 0 ||
        glyph.column + 1 >= console.columns)
      continue;
    cover(console, glyph);
  }
  return console;
}

MonitorReading Monitor::read(const Pc& pc) {
  update(pc);
  MonitorReading reading;
  reading.console = console_;
  reading.glyphs = glyphs();
  reading.view = view_screen(reading.console, reading.glyphs);
  return reading;
}

}  // namespace vokri
