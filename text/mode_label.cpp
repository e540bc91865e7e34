#include "display/display.h"
#include "text/text.h"

namespace vokri {

namespace {

// Six bytes each: the full-width letters take two bytes and two columns.
const char* mode_label(int16_t mode) {
  switch (mode) {
    case MODE_AN:
      return " \x82\x60\x82\x6d ";
    case MODE_TEXT:
      return " TEXT ";
    case MODE_KW:
      return " \x82\x6a\x82\x76 ";
    case MODE_KS:
      return " \x82\x6a\x82\x72 ";
    default:
      return nullptr;
  }
}

}  // namespace

void set_mode_label(const Text& text) {
  // MODE_AUTO has no label; detection replaces it before anything is drawn.
  const char* label = mode_label(text.settings.text_mode);
  if (label != nullptr) set_fkey_label(text.display, 0, label);
}

void next_text_mode(const Text& text) {
  int16_t& mode = text.settings.text_mode;
  mode = static_cast<int16_t>(mode + 1);
  if (mode == 4) mode = MODE_AN;
  set_mode_label(text);
}

}  // namespace vokri
