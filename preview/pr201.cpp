// NEC PC-PR201 24-pin, as the head and paper move: positions in 1/1440
// inch on a 160-dpi page, the printer's pin pitch both ways.
#include "preview/command_bytes.h"

namespace vokri::preview {

namespace {

constexpr int64_t kDot = kUnitsPerInch / 160;

void initialise(Printer& p) { p.head = Head{}; }

void one_byte_character(Printer& p, uint8_t code) {
  const Glyph* glyph = p.fonts.ank(code);
  int64_t inset = glyph ? std::max<int64_t>(0, (p.head.pitch - glyph->width * kDot) / 2) : 0;
  draw_glyph(p, glyph, p.head.x + inset, kDot);
  p.head.x += p.head.pitch;
}

// A kanji takes two one-byte cells of the current pitch, its 24 dots in the
// middle.
void kanji_character(Printer& p, uint8_t row, int64_t offset) {
  int cell = p.in.get();
  if (cell < 0) {
    p.reporter.truncated(offset, "the kanji that begins " + command_name({row}));
    return;
  }
  int64_t width = 2 * p.head.pitch;
  draw_glyph(p, p.fonts.kanji(static_cast<uint16_t>(row << 8 | cell)),
             p.head.x + std::max<int64_t>(0, (width - 24 * kDot) / 2), kDot);
  p.head.x += width;
}

// The decimal count of n digits that follows ESC J, ESC F and ESC T; -1 if
// a byte is no digit.
bool read_decimal(CommandBytes& cmd, int digits, int& value) {
  if (!cmd.read(digits)) return false;
  value = 0;
  for (size_t i = cmd.bytes.size() - static_cast<size_t>(digits); i < cmd.bytes.size(); ++i) {
    if (cmd.at(i) < '0' || cmd.at(i) > '9') {
      value = -1;
      return true;
    }
    value = value * 10 + (cmd.at(i) - '0');
  }
  return true;
}

// ESC J nnnn: a 24-dot bit image of nnnn columns, 3 bytes each, the top
// pin in the least significant bit of each byte.
bool bit_image(Printer& p, CommandBytes& cmd) {
  int columns;
  if (!read_decimal(cmd, 4, columns)) return false;
  if (columns < 0) {
    cmd.unknown();
    return true;
  }
  BitImage image{columns, 3, kDot, kDot, false};
  if (!draw_bit_image(p, image)) p.reporter.truncated(cmd.offset, command_name({0x1B, 'J'}));
  return true;
}

bool numbered(Printer& p, CommandBytes& cmd) {
  bool position = cmd.at(1) == 'F';
  int n;
  if (!read_decimal(cmd, position ? 4 : 2, n)) return false;
  if (n < 0)
    cmd.unknown();
  else if (position)
    p.head.x = n * kDot;  // ESC F nnnn: the head to dot nnnn from the paper's left edge
  else
    p.head.line_spacing = n * kUnitsPerInch / 120;  // ESC T nn: lines nn/120 inch apart
  return true;
}

bool escape(Printer& p, CommandBytes& cmd) {
  if (!cmd.read(1)) return false;
  switch (cmd.at(1)) {
    case 'c':
      initialise(p);
      return cmd.read(1);  // ESC c 1: initialise (any parameter byte)
    case 'K':
      p.head.kanji = true;
      return true;  // ESC K: kanji mode, JIS row and cell pairs
    case 'H':
      p.head.kanji = false;
      return true;  // ESC H: one-byte (ANK) mode
    // ESC E: elite, 12 characters an inch. The pitch commands select the
    // one-byte set, so ESC E also ends kanji mode (vokri's streams rely on
    // it before every one-byte character).
    case 'E':
      p.head.pitch = kUnitsPerInch / 12;
      p.head.kanji = false;
      return true;
    case 'N':
    case 'P':  // ESC N pica, ESC P proportional: 10 an inch here
      p.head.pitch = kUnitsPerInch / 10;
      p.head.kanji = false;
      return true;
    case 'Q':
      p.head.pitch = kUnitsPerInch / 17;
      p.head.kanji = false;
      return true;
    case 'A':
      p.head.line_spacing = kUnitsPerInch / 6;
      return true;  // ESC A: 1/6 inch lines
    case 'B':
      p.head.line_spacing = kUnitsPerInch / 8;
      return true;  // ESC B: 1/8 inch lines
    case 'J':
      return bit_image(p, cmd);
    case 'F':
    case 'T':
      return numbered(p, cmd);
  }
  cmd.unknown();
  return true;
}

void control(Printer& p, uint8_t c, int64_t offset) {
  switch (c) {
    case 0x0D:
      carriage_return(p);
      return;
    case 0x0A:
      p.paper.feed(p.head.line_spacing);
      return;
    case 0x0C:
      p.paper.form_feed();
      carriage_return(p);
      return;
    case 0x09:
      next_tab(p);
      return;
    case 0x08:
      p.head.x = std::max<int64_t>(0, p.head.x - p.head.pitch);
      return;
    case 0x00:
    case 0x07:
    case 0x11:
    case 0x13:
      return;
  }
  p.reporter.unknown(offset, command_name({c}));
}

// US n (1F n): n - 10h line feeds.
bool line_feeds(Printer& p, int64_t offset) {
  CommandBytes cmd{p, offset, {0x1F}};
  if (!cmd.read(1)) return false;
  for (int i = 0x10; i < cmd.at(1); ++i) p.paper.feed(p.head.line_spacing);
  return true;
}

// FS C (1C 43): sent by vokri after ESC K; nothing on paper depends on it.
bool fs(Printer& p, int64_t offset) {
  CommandBytes cmd{p, offset, {0x1C}};
  if (!cmd.read(1)) return false;
  if (cmd.at(1) != 'C') cmd.unknown();
  return true;
}

bool step(Printer& p) {
  int64_t offset = p.in.offset();
  int c = p.in.get();
  if (c < 0) return false;
  if (c == 0x1B) {
    CommandBytes cmd{p, offset, {0x1B}};
    return escape(p, cmd);
  }
  if (c == 0x1F) return line_feeds(p, offset);
  if (c == 0x1C) return fs(p, offset);
  if (c < 0x20 || c == 0x7F)
    control(p, static_cast<uint8_t>(c), offset);
  else if (p.head.kanji && c > 0x20 && c < 0x7F)
    kanji_character(p, static_cast<uint8_t>(c), offset);
  else
    one_byte_character(p, static_cast<uint8_t>(c));
  return true;
}

}  // namespace

void run_pr201(Printer& printer) {
  initialise(printer);
  while (step(printer)) {
  }
}

}  // namespace vokri::preview
