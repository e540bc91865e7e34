// ESC/P 24-pin (with the kanji commands of the Japanese models), as the
// head and paper move: positions in 1/1440 inch on a 360-dpi page.
#include "preview/command_bytes.h"

namespace vokri::preview {

namespace {

constexpr int64_t kDot = kUnitsPerInch / 180;  // a character's dot and a pin

struct EscpState {
  int64_t kanji_left = 3 * kDot;
  int64_t kanji_right = 3 * kDot;
};

void initialise(Printer& p, EscpState& s) {
  p.head = Head{};
  s = EscpState{};
}

void one_byte_character(Printer& p, uint8_t code) {
  const Glyph* glyph = p.fonts.ank(code);
  int64_t inset = glyph ? std::max<int64_t>(0, (p.head.pitch - glyph->width * kDot) / 2) : 0;
  draw_glyph(p, glyph, p.head.x + inset, kDot);
  p.head.x += p.head.pitch;
}

void kanji_character(Printer& p, const EscpState& s, uint8_t row, int64_t offset) {
  int cell = p.in.get();
  if (cell < 0) {
    p.reporter.truncated(offset, "the kanji that begins " + command_name({row}));
    return;
  }
  p.head.x += s.kanji_left;
  draw_glyph(p, p.fonts.kanji(static_cast<uint16_t>(row << 8 | cell)), p.head.x, kDot);
  p.head.x += 24 * kDot + s.kanji_right;
}

// ESC * m nL nH: the 24-pin printers' bit-image modes; m gives the column
// density (dpi) and 8 or 24 pins (1 or 3 bytes a column, top pin in the
// most significant bit). 8-pin images use every third pin, 1/60 inch apart.
bool select_bit_image(Printer& p, CommandBytes& cmd) {
  if (!cmd.read(3)) return false;
  static const std::map<int, std::pair<int, int>> modes = {
      {0, {60, 1}},  {1, {120, 1}},  {2, {120, 1}}, {3, {240, 1}},  {4, {80, 1}},  {6, {90, 1}},
      {32, {60, 3}}, {33, {120, 3}}, {38, {90, 3}}, {39, {180, 3}}, {40, {360, 3}}};
  auto it = modes.find(cmd.at(2));
  int columns = cmd.word(3);
  if (it == modes.end()) {
    cmd.bytes.resize(3);
    cmd.unknown();
    // Skip the data as if each column were 3 bytes; the rest renders.
    return CommandBytes{p, cmd.offset, cmd.bytes}.read(3 * columns);
  }
  auto [dpi, bytes] = it->second;
  BitImage image{columns, bytes, kUnitsPerInch / dpi, bytes == 3 ? kDot : 3 * kDot, true};
  if (!draw_bit_image(p, image)) p.reporter.truncated(cmd.offset, command_name({0x1B, '*'}));
  return true;
}

// ESC K, L, Y, Z nL nH: 8-dot images at 60, 120, 120 and 240 dpi.
bool eight_dot_image(Printer& p, CommandBytes& cmd, int dpi) {
  if (!cmd.read(2)) return false;
  BitImage image{cmd.word(2), 1, kUnitsPerInch / dpi, 3 * kDot, true};
  if (!draw_bit_image(p, image)) p.reporter.truncated(cmd.offset, command_name(cmd.bytes));
  return true;
}

// ESC D n1 ... nk 0: tab stops at columns of the current pitch.
bool set_tabs(Printer& p, CommandBytes& cmd) {
  p.head.tabs.clear();
  for (int last = 0;;) {
    if (!cmd.read(1)) return false;
    int column = cmd.bytes.back();
    if (column == 0 || column <= last) return true;
    p.head.tabs.push_back(p.head.left_margin + column * p.head.pitch);
    last = column;
  }
}

// Commands that change only how text looks (bold, underline, typeface,
// quality...) with their parameter counts: read and passed over.
const std::map<uint8_t, int> kIgnoredEscape = {
    {'E', 0}, {'F', 0}, {'G', 0}, {'H', 0},  {'4', 0},  {'5', 0}, {'T', 0}, {'O', 0},
    {'<', 0}, {'8', 0}, {'9', 0}, {0x0E, 0}, {0x0F, 0}, {'x', 1}, {'k', 1}, {'-', 1},
    {'W', 1}, {'w', 1}, {'p', 1}, {'t', 1},  {'R', 1},  {'U', 1}, {'S', 1}, {' ', 1},
    {'r', 1}, {'N', 1}, {'a', 1}, {'q', 1},  {'I', 1},  {'s', 1}, {'/', 1}, {'c', 2}};
// The same for the kanji commands (print mode, underline, size, writing
// direction...).
const std::map<uint8_t, int> kIgnoredKanji = {{'J', 0}, {'K', 0}, {'U', 0}, {'V', 0},
                                              {'!', 1}, {'-', 1}, {'W', 1}, {'r', 1},
                                              {'k', 1}, {'x', 1}, {'C', 1}, {'T', 2}};

// Reads the parameters of a command that is passed over, or reports it as
// unknown.
bool pass_over(CommandBytes& cmd, const std::map<uint8_t, int>& table) {
  auto it = table.find(cmd.at(1));
  if (it == table.end()) {
    cmd.unknown();
    return true;
  }
  if (!cmd.read(it->second)) return false;
  cmd.ignored();
  return true;
}

// ESC C n: the form length in lines; ESC C 0 n: in inches. The form
// stays as the command line sets it.
bool form_length(CommandBytes& cmd) {
  if (!cmd.read(1) || (cmd.at(2) == 0 && !cmd.read(1))) return false;
  cmd.ignored();
  return true;
}

bool line_spacing_or_feed(Printer& p, CommandBytes& cmd) {
  uint8_t c = cmd.at(1);
  if (c == '0' || c == '2') {
    p.head.line_spacing = c == '0' ? kUnitsPerInch / 8 : kUnitsPerInch / 6;  // ESC 0, ESC 2
    return true;
  }
  if (!cmd.read(1)) return false;
  int n = cmd.at(2);
  if (c == '3') p.head.line_spacing = n * kDot;      // ESC 3 n: n/180 inch
  if (c == '+') p.head.line_spacing = n * kDot / 2;  // ESC + n: n/360 inch
  if (c == 'A') p.head.line_spacing = n * kDot * 3;  // ESC A n: n/60 inch
  if (c == 'J') p.paper.feed(n * kDot);              // ESC J n: feed n/180 inch now
  return true;
}

bool position(Printer& p, CommandBytes& cmd) {
  if (!cmd.read(2)) return false;
  if (cmd.at(1) == '$')  // ESC $ nL nH: n/60 inch from the left margin
    p.head.x = p.head.left_margin + cmd.word(2) * 3 * kDot;
  else  // ESC \ nL nH: n/180 inch, signed, from here
    p.head.x += static_cast<int16_t>(cmd.word(2)) * kDot;
  return true;
}

bool pitch_or_margin(Printer& p, CommandBytes& cmd) {
  uint8_t c = cmd.at(1);
  if (c == 'P' || c == 'M' || c == 'g') {  // ESC P, M, g: 10, 12, 15 characters an inch
    p.head.pitch = kUnitsPerInch / (c == 'P' ? 10 : c == 'M' ? 12 : 15);
    return true;
  }
  if (!cmd.read(1)) return false;
  int n = cmd.at(2);
  if (c == '!') p.head.pitch = kUnitsPerInch / ((n & 1) ? 12 : 10);  // ESC ! n: bit 0 elite
  if (c == 'l') p.head.left_margin = n * p.head.pitch;               // ESC l n: left margin
  // ESC Q n, the right margin: text past the paper's edge is cut off anyway.
  return true;
}

bool escape(Printer& p, EscpState& s, CommandBytes& cmd) {
  if (!cmd.read(1)) return false;
  uint8_t c = cmd.at(1);
  switch (c) {
    case '@':
      initialise(p, s);
      return true;  // ESC @: initialise; the paper stays
    case '*':
      return select_bit_image(p, cmd);
    case 'K':
      return eight_dot_image(p, cmd, 60);
    case 'L':
    case 'Y':
      return eight_dot_image(p, cmd, 120);
    case 'Z':
      return eight_dot_image(p, cmd, 240);
    case 'D':
      return set_tabs(p, cmd);
    case '0':
    case '2':
    case '3':
    case '+':
    case 'A':
    case 'J':
      return line_spacing_or_feed(p, cmd);
    case '$':
    case '\\':
      return position(p, cmd);
    case 'P':
    case 'M':
    case 'g':
    case '!':
    case 'l':
    case 'Q':
      return pitch_or_margin(p, cmd);
  }
  if (c == 'C') return form_length(cmd);
  return pass_over(cmd, kIgnoredEscape);
}

// FS &, FS .: kanji mode in and out; FS S n1 n2: the space left and right
// of each kanji, in 1/180 inch.
bool kanji_command(Printer& p, EscpState& s, CommandBytes& cmd) {
  if (!cmd.read(1)) return false;
  switch (cmd.at(1)) {
    case '&':
      p.head.kanji = true;
      return true;
    case '.':
      p.head.kanji = false;
      return true;
    case 'S':
      if (!cmd.read(2)) return false;
      s.kanji_left = cmd.at(2) * kDot;
      s.kanji_right = cmd.at(3) * kDot;
      return true;
  }
  return pass_over(cmd, kIgnoredKanji);
}

void control(Printer& p, uint8_t c, int64_t offset) {
  switch (c) {
    case 0x0D:
      carriage_return(p);
      break;
    case 0x0A:
      p.paper.feed(p.head.line_spacing);
      break;  // LF: feed only, no CR
    case 0x0C:
      p.paper.form_feed();
      carriage_return(p);
      break;
    case 0x09:
      next_tab(p);
      break;
    case 0x08:
      p.head.x = std::max(p.head.left_margin, p.head.x - p.head.pitch);
      break;
    case 0x00:
    case 0x07:
    case 0x11:
    case 0x13:
      break;  // NUL, BEL, DC1, DC3: nothing shows
    default:
      p.reporter.unknown(offset, command_name({c}));
  }
}

// Returns false when the stream has ended.
bool step(Printer& p, EscpState& s) {
  int64_t offset = p.in.offset();
  int c = p.in.get();
  if (c < 0) return false;
  if (c == 0x1B || c == 0x1C) {
    CommandBytes cmd{p, offset, {static_cast<uint8_t>(c)}};
    return c == 0x1B ? escape(p, s, cmd) : kanji_command(p, s, cmd);
  }
  if (c < 0x20 || c == 0x7F)
    control(p, static_cast<uint8_t>(c), offset);
  else if (p.head.kanji && c > 0x20 && c < 0x7F)
    kanji_character(p, s, static_cast<uint8_t>(c), offset);
  else
    one_byte_character(p, static_cast<uint8_t>(c));
  return true;
}

}  // namespace

void run_escp(Printer& printer) {
  EscpState state;
  initialise(printer, state);
  while (step(printer, state)) {
  }
}

}  // namespace vokri::preview
