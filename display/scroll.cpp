#include "display/display.h"
#include "machine/services.h"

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

void scroll_up_line(const Display& display, int32_t n) {
  ScrollWindow w = text_area(display.records.screen_geometry);
  display.services.bios_scroll_up(1, 0x00, w.top, w.left, w.bottom, w.right);
  // The console may scroll by moving the display start.
  read_vram_start(display);
  show_line_number(display, n);
}

void scroll_down_line(const Display& display, int32_t n) {
  ScrollWindow w = text_area(display.records.screen_geometry);
  display.services.bios_scroll_down(1, 0x00, w.top, w.left, w.bottom, w.right);
  read_vram_start(display);
  show_line_number(display, n);
}

}  // namespace vokri
