// The printer as the rest of the system drives it: the printer kinds, their
// control strings, bytes to the printer and the bit image of a glyph. The
// print run is printer/run/print_document.h.
#pragma once

#include <cstdint>

#include "chars/chars.h"
#include "font/font.h"

namespace vokri {

class Services;

// The columns a printed row holds, whatever the screen's width: the DOS
// screen's 80, which the paper takes at 12 characters an inch after the
// margin.
constexpr int16_t kPrintColumns = 80;

struct PrinterSequences {
  const char* init;
  const char* kanji_in;
  const char* kanji_out;
  const char* bit_image;
};

// Indexed by printer_kind; entry 0 (PRINTER_NONE) holds empty strings.
extern const PrinterSequences printer_sequences[3];

// What print_glyph works on.
struct Printer {
  Services& services;
  int16_t printer_kind;
  const FontRecords& font;
};

// One byte to the printer (INT 21h 05h).
void printer_putc(Services& services, uint8_t byte);
// A zero-terminated control string to the printer.
void printer_puts(Services& services, const char* s);
// The JIS X 0208 code of a Shift_JIS code; 0 when it is none.
uint16_t sjis_to_jis(uint16_t code);
// The glyph of `slot` as a 24-dot bit image for the printer kind.
void print_glyph(const Printer& printer, int16_t slot);

}  // namespace vokri
