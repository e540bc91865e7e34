#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "chars/chars.h"
#include "display/display.h"
#include "machine/services.h"

namespace vokri {

namespace {

// The DOS/V console's reverse video: white background, black text.
constexpr char kBlackOnWhite[] = "\x1b[47m\x1b[30m";
constexpr char kNormal[] = "\x1b[0m";

constexpr int kNameField = 45;
constexpr char kAfterName[] = "   ";
constexpr int kLabelWidth = 6;

// The bytes of `text` that fit in `columns`, without half a double-byte
// character at the end.
size_t fitting_bytes(std::string_view text, size_t columns) {
  size_t end = 0;
  while (end < text.size()) {
    size_t next = end + (sjis::is_lead(static_cast<uint8_t>(text[end])) ? 2 : 1);
    if (next > columns) break;
    end = next;
  }
  return std::min(end, text.size());
}

}  // namespace

std::string fit_display_name(std::string_view name, int room) {
  if (static_cast<int>(name.size()) <= room) return std::string(name);
  constexpr std::string_view kEllipsis = "...";
  if (room <= static_cast<int>(kEllipsis.size()))
    return std::string(kEllipsis.substr(0, std::max(room, 0)));
  // Whole characters from the right: the starts of the characters are known
  // only from the left.
  size_t keep = static_cast<size_t>(room) - kEllipsis.size();
  size_t start = 0;
  while (start < name.size() && name.size() - start > keep) {
    start += sjis::is_lead(static_cast<uint8_t>(name[start])) ? 2 : 1;
  }
  return std::string(kEllipsis) + std::string(name.substr(std::min(start, name.size())));
}

namespace {

// A name longer than its field is printed whole, as far as the screen has
// room; a longer one loses its left end. Nothing goes past the last column,
// where the console would wrap it into the text. Wider numbers take their
// columns from the name's field.
void print_status_line(Services& services, int width, int32_t last_line,
                       std::string_view display_name, int columns) {
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, "Kulbitanso ver 1.01 %*d/%*d ", width, 0, width,
                static_cast<int>(last_line));
  int room =
      columns - static_cast<int>(std::strlen(numbers)) - static_cast<int>(std::strlen(kAfterName));
  std::string name = fit_display_name(display_name, room);
  int field = std::clamp(room, 0, kNameField - 2 * (width - 4));
  if (static_cast<int>(name.size()) < field)
    name.insert(0, static_cast<size_t>(field) - name.size(), ' ');
  std::string line = numbers + name + kAfterName;
  line.resize(fitting_bytes(line, static_cast<size_t>(std::max(columns, 0))));
  console_print(services, kBlackOnWhite + line + kNormal);
}

int digits(int32_t n) {
  int count = 1;
  for (; n >= 10; n /= 10) ++count;
  return count;
}

void print_label(Services& services, const char* label) {
  console_print(services, kBlackOnWhite);
  console_print(services, label);
  console_print(services, kNormal);
}

}  // namespace

void set_cursor(Services& services, int16_t column, int16_t row) {
  services.bios_set_cursor(static_cast<uint8_t>(row), static_cast<uint8_t>(column));
}

void show_line_number(const Display& display, int32_t n) {
  set_cursor(display.services, 20, 0);
  char text[48];
  std::snprintf(text, sizeof text, "\x1b[47m\x1b[30m%*d\x1b[0m", display.records.line_number_width,
                static_cast<int>(n));
  console_print(display.services, text);
}

void set_line_count(DisplayRecords& display, int32_t last_line) {
  display.line_number_width = last_line > 9999 ? digits(last_line) : 4;
}

void set_fkey_label(DisplayRecords& display, int index, const char* label) {
  FkeyLabel& entry = display.fkey_labels[index];
  std::memcpy(entry, label, sizeof entry - 1);
  entry[sizeof entry - 1] = '\0';
}

void draw_frame(const Display& display, int32_t last_line, std::string_view display_name) {
  Services& services = display.services;
  services.console_clear();
  set_cursor(services, 0, 0);
  int columns = display.records.screen_geometry.columns;
  print_status_line(services, display.records.line_number_width, last_line, display_name, columns);
  read_vram_start(display);
  draw_fkey_labels(display);
}

void draw_fkey_labels(const Display& display) {
  Services& services = display.services;
  int16_t last_row = display.records.screen_geometry.last_row;
  int columns = display.records.screen_geometry.columns;
  for (int16_t i = 0; i < 10; ++i) {
    auto column = static_cast<int16_t>(7 * i + i / 4 + 1);
    // A label in the bottom row's last column would scroll the screen.
    if (column + kLabelWidth >= columns) break;
    set_cursor(services, column, last_row);
    print_label(services, display.records.fkey_labels[i]);
  }
}

}  // namespace vokri
