/*
 * Turns console cells into glyph rows and colours and writes them to video memory. When drawing is
 * deferred, waiting_ lists the cells to draw and undrawn_ holds their open scan lines; flush() or
 * flush_each() draws them from the console as it stands then and empties the list. shown_ and
 * shown_key_ record what the pixels hold, so that flush() can skip cells that would come out the
 * same. A cell with open lines must be in waiting_, or neither flush would draw it.
 */
#include "machine/pc/cell_renderer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>

#include "machine/pc/console_font.h"

namespace vokri {
namespace {

// Orphaned halves of double-byte characters and bytes without a glyph.
const uint8_t* box_rows() { return console_glyph(0xFF).data(); }

}  // namespace

// cell_height must be from 1 to 64, a bit a scan line. The line mask shifts 2 by one less than the
// height: 16 gives FFFFh, and 64 shifts the bit out and leaves all ones, where shifting 1 by 64
// would be undefined. undrawn_ must be declared before shown_ and shown_key_, which take its size.
CellRenderer::CellRenderer(const TextConsole& console, VideoRam& ram, int cell_height,
                           bool deferred)
    : console_(console),
      ram_(ram),
      cell_height_(cell_height),
      deferred_(deferred),
      columns_(console.columns()),
      all_lines_((uint64_t{2} << (cell_height - 1)) - 1),
      undrawn_(deferred ? static_cast<size_t>(console.columns() * console.rows()) : 0, 0),
      shown_(undrawn_.size()),
      shown_key_(undrawn_.size(), 0),
      colours_(ram.colours(0, 0)) {
  for (int y = 0; y < cell_height; ++y)
    font_row_.push_back(static_cast<uint8_t>(y * 16 / cell_height));
  for (size_t byte = 0; byte < blank_.size(); ++byte) {
    const HalfWidthGlyph& glyph = console_glyph(static_cast<uint8_t>(byte));
    blank_[byte] = std::all_of(glyph.begin(), glyph.end(), [](uint8_t row) { return row == 0; });
  }
}

// `stride` is the distance from one font row to the next: 1 for a single byte or the box, 2 for
// half of a double-byte glyph, whose left and right bytes alternate.
const uint8_t* CellRenderer::glyph_rows(int row, int column, int& stride) const {
  const Cell& cell = console_.cell(row, column);
  stride = 1;
  switch (cell.part) {
    case Cell::SINGLE:
      return console_glyph(cell.byte).data();
    case Cell::LEAD:
      if (column + 1 < console_.columns() && console_.cell(row, column + 1).part == Cell::TRAIL) {
        stride = 2;
        return console_glyph(cell.byte, console_.cell(row, column + 1).byte).data();
      }
      return box_rows();
    case Cell::TRAIL:
      if (column > 0 && console_.cell(row, column - 1).part == Cell::LEAD) {
        stride = 2;
        // One byte in, so that steps of two meet only the right half's bytes.
        return console_glyph(console_.cell(row, column - 1).byte, cell.byte).data() + 1;
      }
      return box_rows();
  }
  return box_rows();
}

CellRenderer::Drawing CellRenderer::drawing_of(int row, int column) const {
  Drawing drawing;
  drawing.rows = glyph_rows(row, column, drawing.stride);
  drawing.attribute = console_.cell(row, column).attribute;
  return drawing;
}

void CellRenderer::draw_now(int row, int column) {
  draw(row, column, drawing_of(row, column), all_lines_);
}

void CellRenderer::render_all() {
  if (!deferred_) {
    for (int row = 0; row < console_.rows(); ++row)
      for (int column = 0; column < columns_; ++column) render(row, column);
    return;
  }
  // Every cell waits, each once: cells draw apart from each other, so the
  // order they waited in does not matter.
  if (every_cell_.empty()) {
    every_cell_.resize(undrawn_.size());
    std::iota(every_cell_.begin(), every_cell_.end(), 0);
  }
  waiting_ = every_cell_;
  std::fill(undrawn_.begin(), undrawn_.end(), all_lines_);
}

// Most cells drawn are the blanks around a page's text, and many of them
// were blank before it.
void CellRenderer::flush() {
  const Cell* cells = &console_.cell(0, 0);
  for (size_t i = 0; i < waiting_.size(); ++i) {
    const auto at = static_cast<size_t>(waiting_[i]);
    const uint64_t lines = undrawn_[at];
    // No lines are left when CPU writes replaced them all, or when an earlier entry of the same
    // cell was drawn: a cell rendered again after such writes is listed twice.
    if (lines == 0) continue;
    // Needs no glyph lookup. A double-byte half has key 1, which shown_key_ does not hold, so it
    // goes on to the whole comparison below.
    if (lines == all_lines_ && single_key(cells[at]) == shown_key_[at]) {
      undrawn_[at] = 0;
      continue;
    }
    const Drawing drawing = drawing_at(at);
    if (lines == all_lines_ && drawing == shown_[at]) {
      undrawn_[at] = 0;
      continue;
    }
    const bool may_be_blank =
        lines == all_lines_ && cells[at].part == Cell::SINGLE && blank_[cells[at].byte];
    const size_t run = may_be_blank ? take_blank_run(i, at) : 0;
    if (run == 0) {
      draw_waiting(at, drawing);
      continue;
    }
    const auto columns = static_cast<size_t>(columns_);
    ram_.fill_lines(static_cast<uint32_t>(at / columns) * static_cast<uint32_t>(cell_height_),
                    static_cast<uint32_t>(at % columns), static_cast<uint32_t>(run),
                    static_cast<uint32_t>(cell_height_), colours_of(drawing.attribute).bg);
    i += run - 1;
  }
  waiting_.clear();
}

void CellRenderer::flush_each() {
  for (int at : waiting_)
    if (undrawn_[static_cast<size_t>(at)] != 0)
      draw_waiting(static_cast<size_t>(at), drawing_at(static_cast<size_t>(at)));
  waiting_.clear();
}

void CellRenderer::draw_waiting(size_t at, const Drawing& drawing) {
  const int row = static_cast<int>(at) / columns_, column = static_cast<int>(at) % columns_;
  draw(row, column, drawing, undrawn_[at]);
  // Some lines left out leave the cell's pixels unknown, as their writes did.
  if (undrawn_[at] == all_lines_) show(at, drawing);
  undrawn_[at] = 0;
}

void CellRenderer::show(size_t at, const Drawing& drawing) {
  shown_[at] = drawing;
  const Cell& cell = (&console_.cell(0, 0))[at];
  shown_key_[at] = cell.part == Cell::SINGLE ? single_key(cell) : 0;
}

CellRenderer::Drawing CellRenderer::drawing_at(size_t at) const {
  const Cell& cell = (&console_.cell(0, 0))[at];
  if (cell.part == Cell::SINGLE) return Drawing{console_glyph(cell.byte).data(), 1, cell.attribute};
  const int row = static_cast<int>(at) / columns_, column = static_cast<int>(at) % columns_;
  return drawing_of(row, column);
}

// The run goes on while the waiting cells follow each other on the row.
size_t CellRenderer::take_blank_run(size_t from, size_t at) {
  const Cell* cells = &console_.cell(0, 0);
  const uint8_t attribute = cells[at].attribute;
  // Claims a cell for the run: it is recorded as shown and its open lines are cleared before its
  // pixels are filled, so the caller must fill every cell counted.
  auto take = [&](size_t cell) {
    const Cell& c = cells[cell];
    if (undrawn_[cell] != all_lines_ || c.part != Cell::SINGLE || !blank_[c.byte] ||
        c.attribute != attribute)
      return false;
    const uint32_t key = single_key(c);
    // A cell that already shows this blank ends the run; flush() then skips it by its key.
    if (shown_key_[cell] == key) return false;
    shown_[cell] = Drawing{console_glyph(c.byte).data(), 1, attribute};
    shown_key_[cell] = key;
    undrawn_[cell] = 0;
    return true;
  };
  if (!take(at)) return 0;
  const auto columns = static_cast<size_t>(columns_);
  // The fill is one rectangle, so a run stays on its row: with 80 columns, a run from cell 85 ends
  // at 159 at the latest.
  const size_t row_end = (at / columns + 1) * columns;
  size_t end = at + 1;
  for (size_t i = from + 1; i < waiting_.size() && end < row_end; ++i, ++end)
    if (static_cast<size_t>(waiting_[i]) != end || !take(end)) break;
  return end - at;
}

void CellRenderer::draw(int row, int column, const Drawing& drawing, uint64_t lines) {
  std::array<uint8_t, kMaxCellHeight> bits;
  const auto height = static_cast<size_t>(cell_height_);
  if (height == kFontRows && drawing.stride == 1) {
    // A scan line a font row: the rows as they lie.
    ram_.put_lines(static_cast<uint32_t>(row * cell_height_), static_cast<uint32_t>(column),
                   drawing.rows, static_cast<uint32_t>(height), lines,
                   colours_of(drawing.attribute));
    return;
  }
  if (height == kFontRows) {
    for (size_t y = 0; y < kFontRows; ++y) bits[y] = drawing.rows[2 * y];
  } else {
    for (size_t y = 0; y < height; ++y)
      bits[y] = drawing.rows[font_row_[y] * static_cast<size_t>(drawing.stride)];
  }
  ram_.put_lines(static_cast<uint32_t>(row * cell_height_), static_cast<uint32_t>(column),
                 bits.data(), static_cast<uint32_t>(height), lines, colours_of(drawing.attribute));
}

// A run of cells mostly shares one attribute: its colours are worked out once.
VideoRam::Colours CellRenderer::colours_of(uint8_t attribute) {
  // Attribute 1Fh gives foreground 15 and background 1; bit 7 enters neither colour.
  if (attribute != colours_attribute_) {
    colours_ = ram_.colours(static_cast<uint8_t>(attribute & 0x0F),
                            static_cast<uint8_t>((attribute >> 4) & 0x07));
    colours_attribute_ = attribute;
  }
  return colours_;
}

void CellRenderer::move_span(int from_row, int to_row, int left, int right) {
  // The pixels must be up to date before they are copied: a source cell still waiting would carry
  // its old ones along.
  flush();
  ram_.copy(static_cast<uint32_t>(from_row * cell_height_),
            static_cast<uint32_t>(to_row * cell_height_), static_cast<uint32_t>(left),
            static_cast<uint32_t>(right - left + 1), static_cast<uint32_t>(cell_height_));
  if (!deferred_) return;
  const auto from = shown_.begin() + from_row * columns_, to = shown_.begin() + to_row * columns_;
  // `right` is included. What is known of the pixels moves with them; otherwise flush() could skip
  // a cell by what its place held before.
  std::copy(from + left, from + right + 1, to + left);
  const auto from_key = shown_key_.begin() + from_row * columns_;
  std::copy(from_key + left, from_key + right + 1, shown_key_.begin() + to_row * columns_ + left);
}

}  // namespace vokri
