#include "control/system.h"

namespace vokri {

namespace {

struct ScrollWindow {
  uint8_t top, left, bottom, right;
};

// The text area only: the status line and the label row stay put.
ScrollWindow text_area(const ScreenGeometry& g) {
  return {1, 0, static_cast<uint8_t>(g.last_row - 1), static_cast<uint8_t>(g.columns - 1)};
}

}  // namespace

void scroll_up_line(System& system, int16_t n) {
  ScrollWindow w = text_area(system.display.screen_geometry);
  system.services.bios_scroll_up(1, 0x00, w.top, w.left, w.bottom, w.right);
  // The console may scroll by moving the display start.
  read_vram_start(system);
  show_line_number(system, n);
}

void scroll_down_line(System& system, int16_t n) {
  ScrollWindow w = text_area(system.display.screen_geometry);
  system.services.bios_scroll_down(1, 0x00, w.top, w.left, w.bottom, w.right);
  read_vram_start(system);
  show_line_number(system, n);
}

}  // namespace vokri
