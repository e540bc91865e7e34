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

// Where the name's last part begins, after its last '/' or '\\' (never
// the trail byte of a double-byte character).
size_t own_name_start(std::string_view name) {
  size_t start = 0;
  for (size_t i = 0; i < name.size();) {
    auto byte = static_cast<uint8_t>(name[i]);
    i += sjis::is_lead(byte) ? 2 : 1;
    if (byte == '/' || byte == '\\') start = i;
  }
  return std::min(start, name.size());
}

}  // namespace

// The folders give way before the name's own part; that part loses its
// left end only when it doesn't fit alone.
NameFit fit_name(std::string_view name, int room) {
  if (static_cast<int>(name.size()) <= room) return {};
  constexpr int kEllipsis = 3;
  size_t own = own_name_start(name);
  if (static_cast<int>(name.size() - own) + kEllipsis > room &&
      static_cast<int>(name.size() - own) <= room)
    return {own, 0};
  if (room <= kEllipsis) return {name.size(), std::max(room, 0)};
  // Whole characters from the right: the starts of the characters are known
  // only from the left.
  size_t keep = static_cast<size_t>(room - kEllipsis);
  size_t start = 0;
  while (start < name.size() && name.size() - start > keep) {
    start += sjis::is_lead(static_cast<uint8_t>(name[start])) ? 2 : 1;
  }
  return {std::min(start, name.size()), kEllipsis};
}

std::string fit_display_name(std::string_view name, int room) {
  NameFit fit = fit_name(name, room);
  return std::string(static_cast<size_t>(fit.dots), '.') + std::string(name.substr(fit.start));
}

namespace {

// A count still growing is followed by a plus sign instead of a space.
char growing_mark(const DisplayRecords& records) { return records.line_count_growing ? '+' : ' '; }

// A name longer than its field is printed whole, as far as the screen has
// room; a longer one loses its left end. Nothing goes past the last column,
// where the console would wrap it into the text. Wider numbers take their
// columns from the name's field.
// Returns the name's glyphs that are on the line, at their columns.
std::vector<NameGlyph> print_status_line(Services& services, const DisplayRecords& records,
                                         int32_t last_line, const StatusName& shown_name,
                                         int columns) {
  const int width = records.line_number_width;
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, "Kulbitanso ver 1.01 %*d/%*d%c", width, 0, width,
                static_cast<int>(last_line), growing_mark(records));
  int room =
      columns - static_cast<int>(std::strlen(numbers)) - static_cast<int>(std::strlen(kAfterName));
  const std::string& whole = shown_name.text;
  NameFit fit = fit_name(whole, room);
  std::string name = std::string(static_cast<size_t>(fit.dots), '.') + whole.substr(fit.start);
  int field = std::clamp(room, 0, kNameField - 2 * (width - 4));
  size_t padding = static_cast<int>(name.size()) < field ? field - name.size() : 0;
  name.insert(0, padding, ' ');
  std::string line = numbers + name + kAfterName;
  line.resize(fitting_bytes(line, static_cast<size_t>(std::max(columns, 0))));
  console_print(services, kBlackOnWhite + line + kNormal);
  std::vector<NameGlyph> on_line;
  size_t first = std::strlen(numbers) + padding + static_cast<size_t>(fit.dots);
  for (const NameGlyph& glyph : shown_name.glyphs) {
    if (glyph.offset < fit.start) continue;
    size_t column = first + glyph.offset - fit.start;
    if (column + 2 <= line.size()) on_line.push_back({column, glyph.code});
  }
  return on_line;
}

// Painted black on white, as the line around them.
void paint_name_glyphs(const Display& display, const std::vector<NameGlyph>& glyphs) {
  Services& services = display.services;
  for (const NameGlyph& glyph : glyphs) {
    set_cursor(services, static_cast<int16_t>(glyph.offset), 0);
    console_print(services, kBlackOnWhite);
    paint_inverted_glyph(display, static_cast<int16_t>(glyph.offset), 0,
                         static_cast<int16_t>(glyph_index(display.font, glyph.code)));
    console_print(services, kNormal);
  }
}

int digits(int32_t n) {
  int count = 1;
  for (; n >= 10; n /= 10) ++count;
  return count;
}

int label_column(int index) { return 7 * index + index / 4 + 1; }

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
  const int width = display.records.line_number_width;
  if (n == kUnknownLine) {
    std::snprintf(text, sizeof text, "\x1b[47m\x1b[30m%*s\x1b[0m", width, "?");
  } else {
    std::snprintf(text, sizeof text, "\x1b[47m\x1b[30m%*d\x1b[0m", width, static_cast<int>(n));
  }
  console_print(display.services, text);
}

void set_line_count(DisplayRecords& display, int32_t last_line, bool growing) {
  display.line_number_width = last_line > 9999 ? digits(last_line) : 4;
  display.line_count_growing = growing;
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
  std::vector<NameGlyph> glyphs = print_status_line(services, display.records, last_line,
                                                    status_name(services, display_name), columns);
  read_vram_start(display);
  paint_name_glyphs(display, glyphs);
  draw_fkey_labels(display);
}

void redraw_status_line(const Display& display, int32_t last_line, int32_t top_line,
                        std::string_view display_name) {
  Services& services = display.services;
  set_cursor(services, 0, 0);
  paint_name_glyphs(display, print_status_line(services, display.records, last_line,
                                               status_name(services, display_name),
                                               display.records.screen_geometry.columns));
  show_line_number(display, top_line);
}

// A label in the bottom row's last column would scroll the screen. On a
// narrow screen the quit label moves left to stay, over the labels it meets.
void draw_fkey_labels(const Display& display) {
  Services& services = display.services;
  int16_t last_row = display.records.screen_geometry.last_row;
  int columns = display.records.screen_geometry.columns;
  constexpr int kQuit = 9;
  int quit_column = std::min(label_column(kQuit), columns - 1 - kLabelWidth);
  for (int i = 0; i < kQuit; ++i) {
    int column = label_column(i);
    if (column + kLabelWidth >= std::min(columns, quit_column)) break;
    set_cursor(services, static_cast<int16_t>(column), last_row);
    print_label(services, display.records.fkey_labels[i]);
  }
  if (quit_column < 0) return;
  set_cursor(services, static_cast<int16_t>(quit_column), last_row);
  print_label(services, display.records.fkey_labels[kQuit]);
}

}  // namespace vokri
