#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "display/display.h"
#include "machine/services.h"

namespace vokri {

namespace {

// The DOS/V console's reverse video: white background, black text.
constexpr char kBlackOnWhite[] = "\x1b[47m\x1b[30m";
constexpr char kNormal[] = "\x1b[0m";

// A name longer than its field is printed whole, so the line has no fixed size.
void print_status_line(Services& services, int16_t last_line, std::string_view display_name) {
  const char* format = "\x1b[47m\x1b[30mKulbitanso ver 1.01 %4d/%4d %45s   \x1b[0m";
  std::string name(display_name);
  int length = std::snprintf(nullptr, 0, format, 0, static_cast<int>(last_line), name.c_str());
  if (length < 0) return;
  std::vector<char> line(static_cast<size_t>(length) + 1);
  std::snprintf(line.data(), line.size(), format, 0, static_cast<int>(last_line), name.c_str());
  console_print(services, line.data());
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

void show_line_number(Services& services, int16_t n) {
  set_cursor(services, 20, 0);
  char text[32];
  std::snprintf(text, sizeof text, "\x1b[47m\x1b[30m%4d\x1b[0m", static_cast<int>(n));
  console_print(services, text);
}

void set_fkey_label(DisplayRecords& display, int index, const char* label) {
  FkeyLabel& entry = display.fkey_labels[index];
  std::memcpy(entry, label, sizeof entry - 1);
  entry[sizeof entry - 1] = '\0';
}

void draw_frame(const Display& display, int16_t last_line, std::string_view display_name) {
  Services& services = display.services;
  services.console_clear();
  set_cursor(services, 0, 0);
  print_status_line(services, last_line, display_name);
  read_vram_start(display);
  int16_t last_row = display.records.screen_geometry.last_row;
  for (int16_t i = 0; i < 10; ++i) {
    set_cursor(services, static_cast<int16_t>(7 * i + i / 4 + 1), last_row);
    print_label(services, display.records.fkey_labels[i]);
  }
}

}  // namespace vokri
