// Printing: printer kinds and control strings, the print run, glyph images.
#pragma once

#include <cstdint>

#include "control/control.h"

namespace vokri {

enum : int16_t { PRINTER_NONE = 0, PRINTER_PR201 = 1, PRINTER_ESCP = 2 };

struct PrinterSequences {
  const char* init;
  const char* kanji_in;
  const char* kanji_out;
  const char* bit_image;
};

// Indexed by printer_kind; entry 0 (PRINTER_NONE) holds empty strings.
extern const PrinterSequences printer_sequences[3];

void printer_putc(System& system, uint8_t byte);
void printer_puts(System& system, const char* s);
uint16_t sjis_to_jis(uint16_t code);
void print_document(System& system, const LineTable& lines, int16_t last_line);
void print_glyph(System& system, int16_t slot);

}  // namespace vokri
