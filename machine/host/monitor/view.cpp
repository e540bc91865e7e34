/*
 * Lays recognised glyphs over the console's characters. Monitor::read passes the console by value,
 * so its own copy in the reading stays free of glyphs.
 */
#include "machine/host/monitor/monitor.h"

namespace vokri {

namespace {

// A glyph hides the half of a double-byte character it overlaps; the other
// half is left broken.
void cover(Screen& screen, const RecognisedGlyph& glyph) {
  const int row = glyph.row, column = glyph.column;
  // Both neighbours are mended before the glyph is written, as the test needs the old contents:
  // with a wide character in cells 4 and 5, a glyph at 5 leaves a placeholder in 4.
  if (screen.at(row, column).character == kContinuation && column > 0)
    screen.at(row, column - 1).character = kPlaceholder;
  if (column + 2 < screen.columns && screen.at(row, column + 2).character == kContinuation)
    screen.at(row, column + 2).character = kPlaceholder;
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
  MonitorReading reading;
  reading.console = console(pc);
  reading.glyphs = glyphs(pc);
  reading.view = view_screen(reading.console, reading.glyphs);
  return reading;
}

}  // namespace vokri
