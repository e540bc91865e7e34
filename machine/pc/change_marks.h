// When each console cell last changed, in its contents or in its pixels, as
// a generation number. A host that remembers the generation it last read
// finds what changed since by comparing numbers: no pass over video memory,
// and nothing at all to do when the generation hasn't moved. Several hosts
// may read the same marks; reading changes nothing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "machine/pc/video_ram.h"

namespace vokri {

// Cells left..right of row `from` moved to row `to`, pixels and all.
struct SpanMove {
  int from = 0, to = 0, left = 0, right = 0;
  uint64_t generation = 0;
};

class ChangeMarks {
 public:
  ChangeMarks(int columns, int rows);

  uint64_t generation() const { return generation_; }
  uint64_t cell(int row, int column) const {
    return std::max(cells_[index(row, column)], everything_);
  }
  // Whether every cell changed after generation `since`.
  bool everything_after(uint64_t since) const { return everything_ > since; }
  // The columns of `row` whose cells changed after generation `since`, in
  // order, into `columns`.
  void changed_columns(int row, uint64_t since, std::vector<int>& columns) const;
  // The latest change of any cell of the row.
  uint64_t row(int row) const { return std::max(rows_[static_cast<size_t>(row)], everything_); }

  void mark_cell(int row, int column) { mark_cell_at(index(row, column), row); }
  // The same for cell `cell` (row * columns + column) of row `row`.
  void mark_cell_at(size_t cell, int row) {
    cells_[cell] = rows_[static_cast<size_t>(row)] = ++generation_;
  }
  // mark_cell_at(cell, row), then the same of cell + 1.
  void mark_pair_at(size_t cell, int row) {
    const uint64_t generation = generation_ + 2;
    generation_ = generation;
    cells_[cell] = generation - 1;
    cells_[cell + 1] = rows_[static_cast<size_t>(row)] = generation;
  }
  void mark_everything() { everything_ = ++generation_; }
  // Marks of a new screen that follows one that reached `generation`.
  void start_after(uint64_t generation) {
    generation_ = generation;
    mark_everything();
  }
  // The cells' marks go with them, and the move is remembered, for hosts
  // that move what they have read instead of reading it again.
  void move_span(int from, int to, int left, int right);
  // The moves after generation `since`, oldest first; nothing when some of
  // them are no longer remembered.
  std::optional<std::vector<SpanMove>> moves_since(uint64_t since) const;

 private:
  size_t index(int row, int column) const {
    return static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column);
  }

  int columns_;
  uint64_t generation_ = 0;
  uint64_t everything_ = 0;
  std::vector<uint64_t> cells_;
  std::vector<uint64_t> rows_;
  std::deque<SpanMove> moves_;
  uint64_t forgotten_ = 0;  // the latest move no longer remembered
};

// Which cell a byte of video memory is shown in. Layouts where one byte
// shows in several places (a pitch below the column count, a screen larger
// than the 64 KiB it wraps in) are not `exact`: there every write counts as
// a change of everything.
class VideoCellMap {
 public:
  VideoCellMap(const ScanLayout& layout, int columns, int rows, int cell_height);
  bool exact() const { return exact_; }
  // Row and column of the cell whose pixels the byte holds, if it is shown.
  std::optional<std::pair<int, int>> cell_of(uint16_t offset) const {
    auto shown = pixels_of(offset);
    if (!shown) return std::nullopt;
    return std::make_pair(shown->row, shown->column);
  }
  // The same, and which of the cell's scan lines it is.
  struct Place {
    int row, column, line;
  };
  std::optional<Place> pixels_of(uint16_t offset) const {
    auto y = layout_.palmtop ? scan_line_of<true>(offset) : scan_line_of<false>(offset);
    if (!y) return std::nullopt;
    const LinePlace& place = line_places_[y->line];
    return Place{place.row, static_cast<int>(y->column), place.line};
  }
  // The same for a write to note: the cell as row * columns + column, and
  // its scan line as a bit. `kPalmtop` must be the layout's.
  struct Spot {
    size_t cell;
    int row;
    uint64_t line_bit;
    int line;  // the line_bit's
  };
  template <bool kPalmtop>
  std::optional<Spot> spot_of(uint16_t offset) const {
    auto y = scan_line_of<kPalmtop>(offset);
    if (!y) return std::nullopt;
    const LinePlace& place = line_places_[y->line];
    return Spot{place.first_cell + y->column, place.row, uint64_t{1} << place.line, place.line};
  }
  // spot_of(offset) of a VGA byte whose right neighbour is shown on the same
  // scan line, in cell + 1.
  std::optional<Spot> pair_spot_of(uint16_t offset) const {
    auto y = scan_line_of<false>(offset);
    if (!y || y->column + 1 >= static_cast<uint32_t>(columns_)) return std::nullopt;
    const LinePlace& place = line_places_[y->line];
    return Spot{place.first_cell + y->column, place.row, uint64_t{1} << place.line, place.line};
  }

 private:
  ScanLayout layout_;
  int columns_;
  uint32_t scan_lines_;
  bool exact_;
  // Division by multiplication: exact for dividends below 2^16.
  uint64_t per_pitch_ = 0;
  struct ScanPoint {
    uint32_t line, column;
  };
  // The monitor's scan line and byte in it of a shown byte.
  template <bool kPalmtop>
  std::optional<ScanPoint> scan_line_of(uint16_t offset) const {
    uint32_t relative = static_cast<uint16_t>(offset - layout_.vram_start);
    uint32_t odd = 0;
    if (kPalmtop && relative >= 0x2000) {
      odd = 1;
      relative -= 0x2000;
    }
    const auto line = static_cast<uint32_t>(relative * per_pitch_ >> 32);
    const uint32_t column = relative - line * layout_.bytes_per_line;
    const uint32_t y = kPalmtop ? 2 * line + odd : line;
    if (column >= static_cast<uint32_t>(columns_) || y >= scan_lines_) return std::nullopt;
    return ScanPoint{y, column};
  }

  // Of every scan line of the screen: its row's first cell, the row and
  // the scan line within the row.
  struct LinePlace {
    uint32_t first_cell;
    uint8_t row, line;
  };
  std::vector<LinePlace> line_places_;
};

}  // namespace vokri
