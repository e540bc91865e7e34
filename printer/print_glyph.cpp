#include <array>

#include "font/font.h"
#include "printer/printer.h"

namespace vokri {

namespace {

using RowWords = std::array<uint16_t, 16>;

// Every glyph of a printed line goes through these; a table keeps them cheap.
constexpr std::array<uint8_t, 256> kReversedBytes = [] {
  std::array<uint8_t, 256> table{};
  for (int v = 0; v < 256; ++v) {
    int r = 0;
    for (int i = 0; i < 8; ++i) r = r << 1 | ((v >> i) & 1);
    table[static_cast<size_t>(v)] = static_cast<uint8_t>(r);
  }
  return table;
}();

uint8_t reverse8(uint8_t v) { return kReversedBytes[v]; }

uint16_t reverse16(uint16_t v) {
  return static_cast<uint16_t>(reverse8(static_cast<uint8_t>(v & 0xFF)) << 8 |
                               reverse8(static_cast<uint8_t>(v >> 8)));
}

// Bit x of each word is dot x of the row, counted from the left.
RowWords row_words(const Glyph& glyph) {
  RowWords words{};
  for (size_t r = 0; r < words.size(); ++r) {
    auto left = static_cast<uint16_t>(glyph[r] & 0xFF);
    auto right = static_cast<uint16_t>(glyph[r] >> 8);
    words[r] = reverse16(static_cast<uint16_t>(left << 8 | right));
  }
  return words;
}

// Bit d is printer dot d: glyph rows 2j, 2j and 2j + 1 become dots 3j to 3j + 2.
uint32_t stretched_column(const RowWords& words) {
  uint32_t v = 0;
  for (int j = 7; j >= 0; --j) {
    auto upper = static_cast<uint32_t>(words[static_cast<size_t>(2 * j)] & 1);
    auto lower = static_cast<uint32_t>(words[static_cast<size_t>(2 * j + 1)] & 1);
    v = v << 1 | lower;
    v = v << 1 | upper;
    v = v << 1 | upper;
  }
  return v;
}

void send_blank_columns(Services& services, int columns) {
  for (int i = 0; i < 3 * columns; ++i) printer_putc(services, 0x00);
}

void send_column(Services& services, uint32_t v, bool top_is_high_bit, int times) {
  std::array<uint8_t, 3> bytes{static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>(v >> 8 & 0xFF),
                               static_cast<uint8_t>(v >> 16 & 0xFF)};
  if (top_is_high_bit) {
    for (uint8_t& b : bytes) b = reverse8(b);
  }
  for (int t = 0; t < times; ++t) {
    for (uint8_t b : bytes) printer_putc(services, b);
  }
}

}  // namespace

// The PC-PR201 stretches 16 columns to 24 by sending every odd one twice.
void print_glyph(const Printer& printer, int16_t slot) {
  Services& services = printer.services;
  bool escp = printer.printer_kind == PRINTER_ESCP;
  printer_puts(services, printer_sequences[printer.printer_kind].bit_image);
  if (escp) printer_putc(services, 0x00);  // high byte of the column count
  RowWords words = row_words(glyph_at(printer.font, slot));
  int blank_columns = escp ? 2 : 3;
  send_blank_columns(services, blank_columns);
  for (int x = 0; x < 16; ++x) {
    int times = escp || x % 2 == 0 ? 1 : 2;
    send_column(services, stretched_column(words), escp, times);
    for (uint16_t& w : words) w = static_cast<uint16_t>(w >> 1);
  }
  send_blank_columns(services, blank_columns);
}

}  // namespace vokri
