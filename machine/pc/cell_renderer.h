// Draws console cells into video memory with the console font, so that
// video memory shows what the console shows. With `deferred`, a drawing
// waits until video memory is next read (flush), and the scan lines that
// CPU writes replace in the meantime are never drawn: the glyph painter
// clears two cells and covers them whole.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "machine/pc/text_console.h"
#include "machine/pc/video_ram.h"

namespace vokri {

class CellRenderer {
 public:
  CellRenderer(const TextConsole& console, VideoRam& ram, int cell_height, bool deferred);

  // Foreground attribute & 0Fh, background (attribute >> 4) & 7. A waiting
  // cell is drawn as it shows when it is drawn: every change of a cell
  // comes here again, and a cell that moves is drawn before it does.
  void render(int row, int column) {
    if (!deferred_) {
      draw_now(row, column);
      return;
    }
    render_cell(static_cast<size_t>(row * columns_ + column));
  }
  // The same of a deferred renderer's cell `at` (row * columns + column).
  void render_cell(size_t at) {
    if (undrawn_[at] == 0) waiting_.push_back(static_cast<int>(at));
    undrawn_[at] = all_lines_;
  }
  bool deferred() const { return deferred_; }
  // render() of every cell, when all of them show the same.
  void render_all();
  void move_span(int from_row, int to_row, int left, int right);
  // CPU writes replaced scan lines `line_bits` (a bit each) of cell `cell`
  // (row * columns + column); true when any of them was still to be drawn
  // for a waiting drawing.
  bool replaced(size_t cell, uint64_t line_bits) {
    if (!deferred_) return false;
    shown_[cell] = Drawing{};
    shown_key_[cell] = 0;
    uint64_t& undrawn = undrawn_[cell];
    if (!(undrawn & line_bits)) return false;
    undrawn &= ~line_bits;
    return true;
  }
  // replaced() of cell `cell` and of cell + 1 (a glyph's two): bit 0 the
  // first's answer, bit 1 the second's.
  unsigned replaced_pair(size_t cell, uint64_t line_bits) {
    if (!deferred_) return 0;
    shown_[cell] = shown_[cell + 1] = Drawing{};
    shown_key_[cell] = shown_key_[cell + 1] = 0;
    uint64_t* const undrawn = &undrawn_[cell];
    const uint64_t left = undrawn[0];
    const uint64_t right = undrawn[1];
    undrawn[0] = left & ~line_bits;
    undrawn[1] = right & ~line_bits;
    return static_cast<unsigned>((left & line_bits) != 0) |
           static_cast<unsigned>((right & line_bits) != 0) << 1;
  }
  // Draws what waits. A cell whose pixels are still its drawing's, as last
  // drawn whole, is left as it is; a run of blank cells of one attribute on
  // a row, all of their lines to draw, is filled with its background at once.
  void flush();
  // flush() drawing every waiting cell, one at a time.
  void flush_each();

 private:
  // What a cell shows; the colours are worked out only for the drawings
  // that are drawn.
  struct Drawing {
    const uint8_t* rows = nullptr;
    int stride = 1;
    uint8_t attribute = 0;
    bool operator==(const Drawing&) const = default;
  };
  // What a single-byte cell shows, in one number; 1, which no drawing has,
  // for the others.
  static uint32_t single_key(const Cell& cell) {
    return cell.part == Cell::SINGLE ? 0x10000u | uint32_t{cell.attribute} << 8 | cell.byte : 1u;
  }
  void show(size_t at, const Drawing& drawing);

  static constexpr size_t kMaxCellHeight = 64;  // a bit a scan line in a uint64_t
  static constexpr size_t kFontRows = 16;

  void draw(int row, int column, const Drawing& drawing, uint64_t lines);
  void draw_now(int row, int column);
  // Draws the waiting cell `at` (row * columns + column) as it shows now.
  void draw_waiting(size_t at, const Drawing& drawing);
  Drawing drawing_at(size_t at) const;
  // The cells from `at` on, of the `from`th waiting one on, that make a
  // blank run to fill, marked as drawn as they will be once filled; 0 when
  // `at` starts none.
  size_t take_blank_run(size_t from, size_t at);
  VideoRam::Colours colours_of(uint8_t attribute);
  Drawing drawing_of(int row, int column) const;

  // The 16 font rows of the cell's glyph, one byte each.
  const uint8_t* glyph_rows(int row, int column, int& stride) const;

  const TextConsole& console_;
  VideoRam& ram_;
  int cell_height_;
  std::vector<uint8_t> font_row_;  // font row of each scan line of a cell
  std::array<bool, 256> blank_{};  // bytes whose glyph has no dot
  bool deferred_;
  int columns_;
  uint64_t all_lines_;  // a bit for each scan line of a cell
  // Per cell, the scan lines of its drawing still to be drawn, one bit each.
  std::vector<uint64_t> undrawn_;
  std::vector<int> waiting_;     // cells whose drawing may wait
  std::vector<int> every_cell_;  // 0, 1, ... for every cell, once made
  // Per cell, the drawing its pixels hold, drawn whole since video memory
  // there last changed otherwise; rows nullptr when unknown.
  std::vector<Drawing> shown_;
  // Per cell, single_key() of the cell whose single-byte drawing shown_
  // holds; 0 for the other drawings, which are weighed whole.
  std::vector<uint32_t> shown_key_;
  // The colours of the attribute drawn last (at first, attribute 0's).
  VideoRam::Colours colours_;
  uint8_t colours_attribute_ = 0;
};

}  // namespace vokri
