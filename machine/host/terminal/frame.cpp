#include "machine/host/terminal/frame.h"

#include <algorithm>
#include <array>
#include <clocale>
#include <cstring>
#include <cwchar>
#include <span>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vokri {

void put_character(Screen& frame, int row, int column, char32_t c, int width) {
  bool wide = width == 2 && column + 1 < frame.columns;
  break_covered_halves(frame, row, column, wide ? column + 1 : column);
  ScreenCell& cell = frame.at(row, column);
  if (width == 1) {
    cell.character = c;
  } else if (wide) {
    cell.character = c;
    ScreenCell& right = frame.at(row, column + 1);
    right.character = kContinuation;
    right.attribute = cell.attribute;
  } else {
    cell.character = kPlaceholder;
  }
}

Screen fit_frame(const Screen& frame, int rows, int columns) {
  Screen fitted(rows, columns);
  int copy_rows = std::min(rows, frame.rows);
  int copy_columns = std::min(columns, frame.columns);
  for (int row = 0; row < copy_rows; ++row) {
    for (int column = 0; column < copy_columns; ++column) {
      fitted.at(row, column) = frame.at(row, column);
    }
    // A double-width character cut in half at the edge: its left half alone
    // would be drawn over the edge.
    if (copy_columns > 0 && copy_columns < frame.columns &&
        frame.at(row, copy_columns).character == kContinuation) {
      // With 80 columns cut to 79, a pair at columns 78 and 79 leaves a blank at 78, its attribute
      // kept.
      fitted.at(row, copy_columns - 1).character = U' ';
    }
  }
  return fitted;
}

int CharacterWidths::width_of(char32_t c) {
  // A character has one possible entry, and a clash replaces what was there. Folding in the higher
  // bits parts characters 512 apart: 0xAC00 goes to entry 86, 0xAE00 to 87.
  Entry& entry = entries_[(c ^ c >> 9) % kEntries];
  if (entry.character != c) entry = {c, terminal_width(c)};
  return entry.width;
}

bool LocaleWatch::changed() {
  const char* name = std::setlocale(LC_CTYPE, nullptr);
  const std::string_view now = name ? name : "";
  // Without asked_, a first call that found an empty name would report no change. The name is kept
  // as a copy, since a later setlocale may overwrite the string returned.
  if (asked_ && now == name_) return false;
  asked_ = true;
  name_ = now;
  return true;
}

bool CharacterWidths::follow_locale() {
  if (!locale_.changed()) return false;
  entries_.fill(Entry{});
  return true;
}

namespace {

using Widths = CharacterWidths;

// Returns the cells the console's character took (1 or 2).
int put_console_cell(const Screen& console, Screen& frame, int row, int column, Widths& widths) {
  const ScreenCell& cell = console.at(row, column);
  frame.at(row, column).attribute = cell.attribute;
  bool pair =
      column + 1 < console.columns && console.at(row, column + 1).character == kContinuation;
  if (!pair) {
    if (cell.character != U' ') {
      put_character(frame, row, column, cell.character, widths.of(cell.character));
    } else {
      // A blank shows no foreground: one less reason to rewrite it.
      frame.at(row, column).attribute = (cell.attribute & 0x70) | 0x07;
    }
    return 1;
  }
  frame.at(row, column + 1).attribute = console.at(row, column + 1).attribute;
  // A pair of no character is the monitor's placeholder over both cells.
  int width = cell.character == kPlaceholder ? -1 : widths.of(cell.character);
  // With width 1 only the left cell is written; the right one stays as terminal_frame_row cleared
  // it.
  if (width == 2 || width == 1) {
    put_character(frame, row, column, cell.character, width);
  } else {
    frame.at(row, column).character = kPlaceholder;
    frame.at(row, column + 1).character = kPlaceholder;
  }
  return 2;
}

// A glyph's dots are white on black, black on any other background.
void put_glyph(Screen& frame, const RecognisedGlyph& glyph, Widths& widths) {
  if (glyph.column + 1 >= frame.columns || glyph.row >= frame.rows) return;
  // Found once: stores to an attribute byte may alias the frame's own fields.
  ScreenCell* cells = &frame.at(glyph.row, glyph.column);
  const int columns = frame.columns;
  for (int i : {0, 1})
    if ((cells[i].attribute & 0x70) != 0) cells[i].attribute &= 0x70;
  auto c = glyph.character.code_point();
  if (c && widths.of(*c) == 2) {
    // put_character() over the two cells: break_covered_halves() on the
    // cells at hand.
    if (glyph.column > 0 && cells[0].character == kContinuation) cells[-1].character = kPlaceholder;
    if (glyph.column + 2 < columns && cells[2].character == kContinuation)
      cells[2].character = kPlaceholder;
    cells[0].character = *c;
    cells[1] = {kContinuation, cells[0].attribute};
  } else {
    put_character(frame, glyph.row, glyph.column, kPlaceholder, 1);
    put_character(frame, glyph.row, glyph.column + 1, kPlaceholder, 1);
  }
}

}  // namespace

int terminal_width(char32_t c) {
  if (is_unsafe_code_point(c)) return -1;
  // wcwidth gives 0 for combining characters, which take no cell of their own: they count as not
  // showable, like its -1.
  int width = wcwidth(static_cast<wchar_t>(c));
  return width == 1 || width == 2 ? width : -1;
}

namespace {

constexpr int kBlock = 16;

// Whether each of a block's cells holds a blank or an ASCII character.
bool block_of_singles(const ScreenCell* source) {
#if defined(__SSE2__)
  const __m128i low = _mm_set1_epi32(0x20), high = _mm_set1_epi32(0x7E);
  __m128i others = _mm_setzero_si128();
  for (int i = 0; i < kBlock; i += 2) {
    const __m128i two = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
    others =
        _mm_or_si128(others, _mm_or_si128(_mm_cmplt_epi32(two, low), _mm_cmpgt_epi32(two, high)));
  }
  return (_mm_movemask_epi8(others) & 0x0F0F) == 0;  // the characters' lanes alone
#else
  std::array<uint64_t, kBlock> bits;
  std::memcpy(bits.data(), static_cast<const void*>(source), sizeof bits);
  uint32_t others = 0;
  for (uint64_t cell : bits) others |= static_cast<uint32_t>(cell) - 0x20u > 0x7Eu - 0x20u;
  return others == 0;
#endif
}

// A cell's character is kept; a blank shows no foreground. Branch-free, a
// block at once. The pixels of a blank under no glyph are a placeholder,
// looked for eight cells a step: they are few.
void put_block(const ScreenCell* source, const uint8_t* covered, const uint8_t* inked,
               ScreenCell* cells) {
#if defined(__SSE2__)
  // A cell is two lanes: its character, its attribute.
  const __m128i blank = _mm_set1_epi32(U' ');
  const __m128i foreground = _mm_set_epi32(0x8F, 0, 0x8F, 0);
  const __m128i grey = _mm_set_epi32(0x07, 0, 0x07, 0);
  for (int i = 0; i < kBlock; i += 2) {
    const __m128i two = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
    const __m128i is_blank =
        _mm_shuffle_epi32(_mm_cmpeq_epi32(two, blank), _MM_SHUFFLE(2, 2, 0, 0));
    const __m128i put = _mm_or_si128(_mm_andnot_si128(_mm_and_si128(is_blank, foreground), two),
                                     _mm_and_si128(is_blank, grey));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + i), put);
  }
#else
  const auto cell_bits = [](const ScreenCell& cell) {
    uint64_t bits = 0;
    std::memcpy(&bits, &cell, sizeof bits);
    return bits;
  };
  const uint64_t foreground = cell_bits(ScreenCell{0, 0x8F});
  const uint64_t grey = cell_bits(ScreenCell{0, 0x07});
  std::array<uint64_t, kBlock> bits;
  std::memcpy(bits.data(), static_cast<const void*>(source), sizeof bits);
  for (uint64_t& cell : bits) {
    const uint64_t is_blank = static_cast<uint32_t>(cell) == U' ' ? ~uint64_t{0} : 0;
    cell = (cell & ~(foreground & is_blank)) | (grey & is_blank);
  }
  std::memcpy(static_cast<void*>(cells), bits.data(), sizeof bits);
#endif
  for (int eight = 0; eight < kBlock; eight += 8) {
    uint64_t any_inked = 0;
    std::memcpy(&any_inked, inked + eight, sizeof any_inked);
    if (any_inked == 0) continue;
    for (int i = eight; i < eight + 8; ++i)
      if (inked[i] && !covered[i] && source[i].character == U' ')
        cells[i] = ScreenCell{kPlaceholder, source[i].attribute};
  }
}

// The cells from the row's start that hold a character alone: a blank, or
// an ASCII character the terminal shows in one cell, none the first half of
// a pair. Each is put straight; returns the first column not put.
int put_straight_cells(const ScreenCell* source, const uint8_t* covered, const uint8_t* inked,
                       int columns, ScreenCell* cells) {
  static_assert(sizeof(ScreenCell) == sizeof(uint64_t));
  int column = 0;
  for (; column + kBlock <= columns && block_of_singles(source + column); column += kBlock)
    put_block(source + column, covered + column, inked + column, cells + column);
  if (column == columns) return column;
  // The block's last cell may be the first half of a pair.
  if (column > 0 && source[column].character == kContinuation) return column - 1;
  for (; column < columns; ++column) {
    const auto at = static_cast<size_t>(column);
    const char32_t c = source[at].character;
    const char32_t after = column + 1 < columns ? source[at + 1].character : U' ';
    if (c - 0x20u > 0x7Eu - 0x20u || after == kContinuation) return column;
    const uint8_t attribute = source[at].attribute;
    if (c != U' ')
      cells[at] = source[at];
    else if (covered[at] || !inked[at])
      cells[at] = ScreenCell{U' ', static_cast<uint8_t>((attribute & 0x70) | 0x07)};
    else
      cells[at] = ScreenCell{kPlaceholder, attribute};
  }
  return columns;
}

}  // namespace

// Most cells hold a character alone, and most rows hold nothing else: those
// cells are put straight; from the first other cell on, the row goes cell
// by cell as the rules go, straight again where it can.
void terminal_frame_row(const Screen& console, int row, std::span<const RecognisedGlyph> row_glyphs,
                        const std::vector<uint8_t>& inked, CharacterWidths& widths, Screen& frame) {
  const int columns = frame.columns;
  const auto offset = static_cast<size_t>(row) * static_cast<size_t>(columns);
  ScreenCell* cells = frame.cells.data() + offset;
  const ScreenCell* source = console.cells.data() + offset;
  // The cells the glyphs cover show them, whatever else their pixels hold.
  std::array<uint8_t, 256> few_covered{};
  std::vector<uint8_t> many_covered;
  if (columns > static_cast<int>(few_covered.size()))
    many_covered.assign(static_cast<size_t>(columns), 0);
  uint8_t* covered = many_covered.empty() ? few_covered.data() : many_covered.data();
  for (const RecognisedGlyph& glyph : row_glyphs)
    if (glyph.column >= 0 && glyph.column + 1 < columns)
      covered[static_cast<size_t>(glyph.column)] = covered[static_cast<size_t>(glyph.column) + 1] =
          1;
  const uint8_t* row_inked = inked.data() + offset;
  int column = put_straight_cells(source, covered, row_inked, columns, cells);
  std::fill(cells + column, cells + columns, ScreenCell{});
  while (column < columns) {
    // Only the cell-by-cell way below writes past its own cell: after a
    // straight cell the next one is untouched.
    if (cells[column].character != kContinuation) {
      char32_t c = source[column].character;
      for (;;) {
        const auto at = static_cast<size_t>(column);
        const char32_t after = column + 1 < columns ? source[at + 1].character : U' ';
        if (after == kContinuation) break;
        const uint8_t attribute = source[at].attribute;
        if (c == U' ') {
          cells[at] = covered[at] || !row_inked[at]
                          ? ScreenCell{U' ', static_cast<uint8_t>((attribute & 0x70) | 0x07)}
                          : ScreenCell{kPlaceholder, attribute};
        } else if (c > U' ' && c < 0x7F) {
          cells[at] = {c, attribute};
        } else {
          break;
        }
        if (++column == columns) break;
        c = after;
      }
      if (column == columns) break;
    }
    const auto at = static_cast<size_t>(column);
    if (source[at].character == U' ' && !covered[at] && row_inked[at]) {
      cells[at] = {kPlaceholder, source[at].attribute};
      ++column;
      continue;
    }
    column += put_console_cell(console, frame, row, column, widths);
  }
  for (const RecognisedGlyph& glyph : row_glyphs) put_glyph(frame, glyph, widths);
}

Screen terminal_frame(const Screen& console, const std::vector<RecognisedGlyph>& glyphs,
                      const std::vector<uint8_t>& inked, CharacterWidths& widths) {
  Screen frame(console.rows, console.columns);
  widths.follow_locale();
  std::vector<std::vector<RecognisedGlyph>> by_row(static_cast<size_t>(frame.rows));
  for (const RecognisedGlyph& glyph : glyphs)
    if (glyph.row >= 0 && glyph.row < frame.rows)
      by_row[static_cast<size_t>(glyph.row)].push_back(glyph);
  for (int row = 0; row < frame.rows; ++row)
    terminal_frame_row(console, row, by_row[static_cast<size_t>(row)], inked, widths, frame);
  return frame;
}

Screen terminal_frame(const Pc& pc, const Screen& console,
                      const std::vector<RecognisedGlyph>& glyphs) {
  std::vector<uint8_t> inked;
  // Row by row, the order in which terminal_frame_row indexes `inked`.
  for (int row = 0; row < console.rows; ++row)
    for (int column = 0; column < console.columns; ++column)
      inked.push_back(cell_inked(pc, row, column));
  CharacterWidths widths;
  return terminal_frame(console, glyphs, inked, widths);
}

}  // namespace vokri
