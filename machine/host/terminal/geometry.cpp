#include "machine/host/terminal/geometry.h"

#include <algorithm>

namespace vokri {

namespace {

int bytes_per_line(int columns) { return (columns + 1) / 2 * 2; }

int rows_that_fit(int columns) {
  return kPlaneBytes / (kTerminalCellHeight * bytes_per_line(columns));
}

// The widest even pitch whose rows all fit; an odd width would need the
// next even pitch.
int columns_that_fit(int rows) { return kPlaneBytes / (kTerminalCellHeight * rows) & ~1; }

}  // namespace

PcConfig pc_config_for_terminal(int rows, int columns) {
  PcConfig config;
  int wanted_rows = std::max(rows, kMinRows);
  int fitting = std::max(columns_that_fit(wanted_rows), kFullColumns);
  config.columns = std::clamp(std::min(columns, fitting), kMinColumns, kMaxColumns);
  config.rows = std::min(wanted_rows, rows_that_fit(config.columns));
  config.cell_height = kTerminalCellHeight;
  return config;
}

}  // namespace vokri
