// The settings the options write; the codes they hold are the text modes
// (chars.h) and the printer kinds (printer.h).
#pragma once

#include <cstdint>
#include <string>

#include "chars/chars.h"
#include "printer/printer.h"

namespace vokri {

struct Settings {
  int16_t printer_kind = PRINTER_NONE;
  std::string font_file_name = "han16.bm";  // any length: a path of today is long
  int16_t marker_style = 0;
  int16_t text_mode = MODE_AUTO;
  int16_t tab_width = 8;
  int16_t vtext_mode = 0;
};

}  // namespace vokri
