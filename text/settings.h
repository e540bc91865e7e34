// The settings the options write, with the codes they hold: text modes here,
// printer kinds with the printer.
#pragma once

#include <cstdint>
#include <string>

#include "printer/printer.h"

namespace vokri {

enum : int16_t { MODE_AUTO = -1, MODE_AN = 0, MODE_TEXT = 1, MODE_KW = 2, MODE_KS = 3 };

struct Settings {
  int16_t printer_kind = PRINTER_NONE;
  std::string font_file_name = "han16.bm";  // any length: a path of today is long
  int16_t marker_style = 0;
  int16_t text_mode = MODE_AUTO;
  int16_t tab_width = 8;
  int16_t vtext_mode = 0;
};

}  // namespace vokri
