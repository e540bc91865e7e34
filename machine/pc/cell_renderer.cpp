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

CellRenderer::CellRenderer(const TextConsole& console, VideoRam& ram, int cell_height,
                           bool deferred)
    : console_(console),
      ram_(ram),
      cell_height_(cell_height),
      deferred_(deferred),
      columns_(console.columns()),
      all_lines_((uint64_t{2} << (cell_height - 1)) - 1),
      undrawn_(deferred ? static_cast<size_t>(console.columns() * console.rows()) : 0, 0),
      colours_(ram.colours(0, 0)) {
  for (int y = 0; y < cell_height; ++y)
    font_row_.push_back(static_cast<uint8_t>(y * 16 / cell_height));
}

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

// A waiting cell is drawn as it shows when it is drawn: every change of a
// cell comes here again, and a cell that moves is drawn before it does.
void CellRenderer::render(int row, int column) {
  if (!deferred_) {
    draw(row, column, drawing_of(row, column), all_lines_);
    return;
  }
  const auto at = static_cast<size_t>(row * columns_ + column);
  if (undrawn_[at] == 0) waiting_.push_back(static_cast<int>(at));
  undrawn_[at] = all_lines_;
}

void CellRenderer::render_all() {
  if (!deferred_) {
    for (int row = 0; row < console_.rows(); ++row)
      for (int column = 0; column < columns_; ++column) render(row, column);
    return;
  }
  // Every cell waits, each once: cells draw apart from each other, so the
  // order they waited in does not matter.
  waiting_.resize(undrawn_.size());
  std::iota(waiting_.begin(), waiting_.end(), 0);
  std::fill(undrawn_.begin(), undrawn_.end(), all_lines_);
}

void CellRenderer::flush() {
  for (int at : waiting_) {
    const uint64_t lines = undrawn_[static_cast<size_t>(at)];
    if (lines == 0) continue;
    const int row = at / columns_, column = at % columns_;
    draw(row, column, drawing_of(row, column), lines);
    undrawn_[static_cast<size_t>(at)] = 0;
  }
  waiting_.clear();
}

void CellRenderer::draw(int row, int column, const Drawing& drawing, uint64_t lines) {
  std::array<uint8_t, kMaxCellHeight> bits;
  const auto height = static_cast<size_t>(cell_height_);
  if (height == kFontRows && drawing.stride == 1) {
    // A scan line a font row: the rows as they lie.
    std::memcpy(bits.data(), drawing.rows, kFontRows);
  } else if (height == kFontRows) {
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
  if (attribute != colours_attribute_) {
    colours_ = ram_.colours(static_cast<uint8_t>(attribute & 0x0F),
                            static_cast<uint8_t>((attribute >> 4) & 0x07));
    colours_attribute_ = attribute;
  }
  return colours_;
}

void CellRenderer::move_span(int from_row, int to_row, int left, int right) {
  flush();
  ram_.copy(static_cast<uint32_t>(from_row * cell_height_),
            static_cast<uint32_t>(to_row * cell_height_), static_cast<uint32_t>(left),
            static_cast<uint32_t>(right - left + 1), static_cast<uint32_t>(cell_height_));
}

}  // namespace vokri
