/*
 * Applies one key to a line held as UTF-16: command keys are told apart first, by a zero text
 * field, and what remains is typed as a character if it can be.
 */
#include "machine/pc/line_input.h"

namespace vokri {

namespace {

constexpr uint8_t kBackspace = 0x08;
constexpr uint8_t kEnter = 0x0D;
constexpr uint8_t kEscape = 0x1B;

bool is_low_surrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The character a key types; 0 for control characters and extended keys.
char32_t typed_character(const PcKey& key) {
  char32_t c = key.text != 0 ? key.text : key.character;
  if (c < 0x20 || c == 0x7F || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return 0;
  return c;
}

std::u16string utf16_of(char32_t c) {
  if (c < 0x10000) return std::u16string(1, static_cast<char16_t>(c));
  c -= 0x10000;
  // U+20BB7 less 10000h is 10BB7h: the upper ten bits, 42h, give D842h and the lower ten, 3B7h,
  // give DFB7h.
  return {static_cast<char16_t>(0xD800 + (c >> 10)), static_cast<char16_t>(0xDC00 + (c & 0x3FF))};
}

LineInputResult erase_last(std::u16string& line) {
  if (line.empty()) return LINE_UNCHANGED;
  bool second_half = is_low_surrogate(line.back());
  line.pop_back();
  if (second_half && !line.empty()) line.pop_back();
  return LINE_EDITED;
}

}  // namespace

LineInputResult edit_line(std::u16string& line, size_t max_units, const PcKey& key) {
  if (key.text == 0 && key.character == kEnter) return LINE_ENTERED;
  if (key.text == 0 && key.character == kEscape) return LINE_CANCELLED;
  if (key.text == 0 && key.character == kBackspace) return erase_last(line);
  if (key.text == 0 && key.character == 0 && key.scan == hw::SCAN_NEW_SCREEN)
    return LINE_NEW_SCREEN;
  char32_t c = typed_character(key);
  if (c == 0) return LINE_UNCHANGED;
  std::u16string units = utf16_of(c);
  // Counted in UTF-16 units: a surrogate pair with one unit left is refused whole, never split.
  if (line.size() + units.size() > max_units) return LINE_UNCHANGED;
  line += units;
  return LINE_EDITED;
}

}  // namespace vokri
