#include <cstdlib>

#include "display/display.h"
#include "font/font.h"
#include "machine/services.h"
#include "printer/printer.h"
#include "text/reading.h"
#include "text/text.h"

namespace vokri {

namespace {

struct Character {
  uint8_t bytes[2];
  int length;     // 1 or 2
  uint16_t code;  // lead * 256 + trail, Shift_JIS form
};

struct Composer {
  const Text& text;
  int16_t row;
  const uint8_t* p;
  int column = 0;  // wider than 16 bits: a wide tab stop can't wrap it
};

Character classify(int16_t mode, const uint8_t* p) {
  if (!is_double_byte(mode, p[0])) return {{p[0], 0}, 1, p[0]};
  return {{p[0], p[1]}, 2, character_code(mode, p[0], p[1])};
}

bool skip_any_marker(Composer& c) {
  TextRecords& records = c.text.records;
  const auto& set = records.marker_set;
  size_t length = pass_marker({set[0], set[1], set[2], set[3]}, c.p, records.hangul_on);
  c.p += length;
  return length != 0;
}

bool is_glyph(const Text& text, const Character& ch) {
  return ch.length == 2 && reads_as_hangul(text.settings.text_mode, text.records.hangul_on);
}

void print_character(const Text& text, const Character& ch) {
  Services& services = text.services;
  const PrinterSequences& strings = printer_sequences[text.settings.printer_kind];
  if (ch.length == 2) {
    uint16_t jis = sjis_to_jis(ch.code);
    printer_puts(services, strings.kanji_in);
    printer_putc(services, static_cast<uint8_t>(jis >> 8));
    printer_putc(services, static_cast<uint8_t>(jis & 0xFF));
  } else {
    printer_puts(services, strings.kanji_out);
    printer_putc(services, ch.bytes[0]);
  }
}

// The options refuse a width of 0; a negative width acts by its magnitude,
// so the column never moves backwards.
int tab_stop_width(int16_t tab_width) {
  int width = std::abs(static_cast<int>(tab_width));
  return width == 0 ? 1 : width;
}

void write_tab(Composer& c) {
  int width = tab_stop_width(c.text.settings.tab_width);
  for (int n = width - c.column % width; n > 0; --n) c.text.services.console_write(' ');
  c.column = (c.column / width + 1) * width;
}

void write_text(Composer& c, const Character& ch) {
  int columns = c.text.display.screen_geometry.columns;
  for (int i = 0; i < ch.length; ++i) {
    if (c.column >= columns) return;
    if (ch.bytes[i] == 0x09) {
      write_tab(c);
    } else {
      c.text.services.console_write(ch.bytes[i]);
      ++c.column;
    }
  }
}

void paint(Composer& c, const Character& ch) {
  uint16_t slot = glyph_index(c.text.font.code_block_table, ch.code);
  paint_glyph(display_of(c.text), static_cast<int16_t>(c.column), c.row,
              static_cast<int16_t>(slot));
  c.column += 2;
}

void compose_character(Composer& c) {
  Character ch = classify(c.text.settings.text_mode, c.p);
  if (is_glyph(c.text, ch)) {
    paint(c, ch);
  } else {
    if (c.text.settings.printer_kind != PRINTER_NONE) print_character(c.text, ch);
    write_text(c, ch);
  }
  // A trail that is the terminating zero ends the line; never step past it.
  c.p += (ch.length == 2 && c.p[1] == 0) ? 1 : ch.length;
}

}  // namespace

Display display_of(const Text& text) {
  return {text.services, text.display, text.font, text.settings.vtext_mode,
          text.settings.printer_kind};
}

void set_hangul_on(const Text& text, int16_t on) { text.records.hangul_on = on; }

void draw_line(const Text& text, int16_t row, const char* line) {
  set_cursor(text.services, 0, row);
  Composer c{text, row, reinterpret_cast<const uint8_t*>(line)};
  int columns = text.display.screen_geometry.columns;
  while (*c.p != 0 && *c.p != 0x0A && c.column < columns) {
    if (text.settings.text_mode == MODE_AN && skip_any_marker(c)) continue;
    compose_character(c);
  }
}

}  // namespace vokri
