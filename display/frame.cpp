#include <cstdio>
#include <vector>

#include "control/system.h"

namespace vokri {

namespace {

constexpr char kWhiteOnBlack[] = "\x1b[47m\x1b[30m";

// A name longer than its field is printed whole, so the line has no fixed size.
void print_status_line(System& system) {
  const char* format = "\x1b[47m\x1b[30mKulbitanso ver 1.01 %4d/%4d %45s   \x1b[0m";
  int last_line = system.program.last_line;
  const char* name = system.program.display_name.c_str();
  int length = std::snprintf(nullptr, 0, format, 0, last_line, name);
  if (length < 0) return;
  std::vector<char> line(static_cast<size_t>(length) + 1);
  std::snprintf(line.data(), line.size(), format, 0, last_line, name);
  console_print(system, line.data());
}

void print_label(System& system, const char* label) {
  console_print(system, kWhiteOnBlack);
  console_print(system, label);
  console_print(system, "\x1b[0m");
}

}  // namespace

void set_cursor(System& system, int16_t column, int16_t row) {
  system.services.bios_set_cursor(static_cast<uint8_t>(row), static_cast<uint8_t>(column));
}

void show_line_number(System& system, int16_t n) {
  set_cursor(system, 20, 0);
  char text[32];
  std::snprintf(text, sizeof text, "\x1b[47m\x1b[30m%4d\x1b[0m", static_cast<int>(n));
  console_print(system, text);
}

void draw_frame(System& system) {
  system.services.console_clear();
  set_cursor(system, 0, 0);
  print_status_line(system);
  read_vram_start(system);
  int16_t last_row = system.display.screen_geometry.last_row;
  for (int16_t i = 0; i < 10; ++i) {
    set_cursor(system, static_cast<int16_t>(7 * i + i / 4 + 1), last_row);
    print_label(system, system.display.fkey_labels[i]);
  }
}

}  // namespace vokri
