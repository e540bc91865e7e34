#include "printer/printer.h"

namespace vokri {

const PrinterSequences printer_sequences[3] = {
    {"", "", "", ""},
    // PC-PR201: reset; kanji mode; ANK mode; 30 columns of 24 dots.
    {"\x1b\x63\x31", "\x1b\x4b\x1c\x43", "\x1b\x45", "\x1bJ0030"},
    // ESC/P: reset; kanji mode with 3+3 dots spacing; 12 cpi, kanji off;
    // 24-dot double density, low byte of 20 columns.
    {"\x1b\x40", "\x1c&\x1cS\x03\x03", "\x1bM\x1c.", "\x1b*!\x14"},
};

}  // namespace vokri
