#include "machine/pc/change_marks.h"

namespace vokri {

ChangeMarks::ChangeMarks(int columns, int rows)
    : columns_(columns),
      cells_(static_cast<size_t>(columns) * static_cast<size_t>(rows), 0),
      rows_(static_cast<size_t>(rows), 0) {}

void ChangeMarks::mark_span(int row, int left, int right) {
  ++generation_;
  for (int column = left; column <= right; ++column) cells_[index(row, column)] = generation_;
  rows_[static_cast<size_t>(row)] = generation_;
}

VideoCellMap::VideoCellMap(const ScanLayout& layout, int columns, int rows, int cell_height)
    : layout_(layout),
      columns_(columns),
      scan_lines_(static_cast<uint32_t>(rows) * static_cast<uint32_t>(cell_height)) {
  const uint32_t pitch = layout.bytes_per_line;
  // The palmtop keeps even and odd scan lines in two banks of 8 KiB.
  const uint32_t lines_a_bank = layout.palmtop ? (scan_lines_ + 1) / 2 : scan_lines_;
  const uint32_t bank_size = layout.palmtop ? 0x2000 : 0x10000;
  exact_ = pitch >= static_cast<uint32_t>(columns) && lines_a_bank * pitch <= bank_size;
  if (exact_) per_pitch_ = (uint64_t{1} << 32) / pitch + 1;
  per_cell_height_ = (uint64_t{1} << 32) / static_cast<uint32_t>(cell_height) + 1;
}

}  // namespace vokri
