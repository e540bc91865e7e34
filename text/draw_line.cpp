#include <algorithm>
#include <array>
#include <string_view>

#include "display/display.h"
#include "font/font.h"
#include "machine/services.h"
#include "printer/printer.h"
#include "text/rules.h"
#include "text/text.h"

namespace vokri {

namespace {

// Console bytes wait here and go out together, before anything else the
// row sends out.
struct ConsoleBytes {
  std::array<char, 256> bytes;
  size_t size = 0;
};

struct Composer {
  const Text& text;
  int16_t row;
  const uint8_t* p;
  const uint8_t* end;
  int column = 0;  // wider than 16 bits: a wide tab stop can't wrap it
  ConsoleBytes out{};
};

void send_console_bytes(Composer& c) {
  if (c.out.size == 0) return;
  c.text.services.console_write_bytes({c.out.bytes.data(), c.out.size});
  c.out.size = 0;
}

void put_console_byte(Composer& c, uint8_t byte) {
  if (c.out.size == c.out.bytes.size()) send_console_bytes(c);
  c.out.bytes[c.out.size++] = static_cast<char>(byte);
}

void put_console_bytes(Composer& c, std::string_view bytes) {
  for (char b : bytes) put_console_byte(c, static_cast<uint8_t>(b));
}

// Sends the matching mode sequence before each character, so it need not know what the printer got
// last.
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

// A tab's spaces stop at the right edge, as its row does.
void write_tab(Composer& c, int columns) {
  int width = tab_stop_width(c.text.settings.tab_width);
  int stop = (c.column / width + 1) * width;
  for (int n = std::min(stop, columns) - c.column; n > 0; --n) put_console_byte(c, ' ');
  c.column = stop;
}

// Past the screen's edge (a printed row on a narrow screen) only the
// column moves on.
void write_text(Composer& c, const Character& ch) {
  int columns = c.text.display.screen_geometry.columns;
  for (int i = 0; i < ch.length; ++i) {
    if (ch.bytes[i] == 0x09) {
      write_tab(c, columns);
    } else {
      if (c.column < columns) put_console_byte(c, ch.bytes[i]);
      ++c.column;
    }
  }
}

// A glyph of a printed row that the screen has no room for is printed all
// the same.
void paint(Composer& c, const Character& ch, bool reverse) {
  send_console_bytes(c);
  uint16_t slot = glyph_index(c.text.font, ch.code);
  const Text& text = c.text;
  if (c.column > text.display.screen_geometry.columns - 2 &&
      text.settings.printer_kind != PRINTER_NONE) {
    if (c.column + 2 <= kPrintColumns) {
      print_glyph({text.services, text.settings.printer_kind, text.font},
                  static_cast<int16_t>(slot));
    }
  } else {
    auto painter = reverse ? paint_inverted_glyph : paint_glyph;
    painter(display_of(text), static_cast<int16_t>(c.column), c.row, static_cast<int16_t>(slot));
  }
  c.column += 2;
}

bool highlighted(const Composer& c) {
  const std::vector<ByteSpan>& spans = c.text.records.highlights;
  if (spans.empty()) return false;
  size_t at = 0;
  if (!offset_in_rows(c.text.records.line_table, reinterpret_cast<const char*>(c.p), at))
    return false;
  auto after = std::upper_bound(spans.begin(), spans.end(), at,
                                [](size_t offset, const ByteSpan& s) { return offset < s.begin; });
  return after != spans.begin() && at < std::prev(after)->end;
}

// A marked glyph is drawn in reverse video as marked text is.
void compose_character(Composer& c) {
  Character ch = classify(c.text.settings.text_mode, c.p, c.end);
  bool reverse = highlighted(c);
  if (reverse) put_console_bytes(c, "\x1b[47m\x1b[30m");
  if (is_glyph(c.text.settings.text_mode, c.text.records.hangul_on, ch)) {
    paint(c, ch, reverse);
  } else {
    if (c.text.settings.printer_kind != PRINTER_NONE) {
      send_console_bytes(c);
      print_character(c.text, ch);
    }
    write_text(c, ch);
  }
  if (reverse) put_console_bytes(c, "\x1b[0m");
  c.p += ch.taken;
}

bool skip_marker(Composer& c) {
  // match_marker() also switches hangul_on in the records, so the next character is already read
  // in the new state.
  int length = match_marker(c.text.records, c.p, c.text.records.hangul_on);
  c.p += length;
  return length != 0;
}

}  // namespace

Display display_of(const Text& text) {
  return {text.services, text.display, text.font, text.settings.vtext_mode,
          text.settings.printer_kind};
}

void set_hangul_on(const Text& text, int16_t on) { text.records.hangul_on = on; }

void set_highlights(const Text& text, std::vector<ByteSpan> spans) {
  text.records.highlights = std::move(spans);
}

void clear_highlight(const Text& text) { text.records.highlights.clear(); }

int row_columns(const Text& text) {
  if (text.settings.printer_kind != PRINTER_NONE) return kPrintColumns;
  return text.display.screen_geometry.columns;
}

// Markers take no column, so those at a full row's end are still taken: the
// row's end state must be the one its rows were cut with.
void draw_line(const Text& text, int16_t row, std::string_view line) {
  set_cursor(text.services, 0, row);
  const auto* begin = reinterpret_cast<const uint8_t*>(line.data());
  Composer c{text, row, begin, begin + line.size()};
  int columns = row_columns(text);
  const int16_t mode = text.settings.text_mode;
  // With nothing marked and no printer, a single byte other than a tab is
  // only sent on to the console, as compose_character() would.
  const bool plain = text.records.highlights.empty() && text.settings.printer_kind == PRINTER_NONE;
  while (c.p < c.end && *c.p != 0x0A) {
    if (mode == MODE_AN && skip_marker(c)) continue;
    if (c.column >= columns) break;
    if (plain && *c.p != 0x09 && !is_double_byte(mode, *c.p)) {
      put_console_byte(c, *c.p++);
      ++c.column;
      continue;
    }
    compose_character(c);
  }
  send_console_bytes(c);
}

}  // namespace vokri
