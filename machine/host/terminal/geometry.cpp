#include "machine/host/terminal/geometry.h"

#include <algorithm>

namespace vokri {

PcConfig pc_config_for_terminal(int rows, int columns) {
  PcConfig config;
  config.columns = std::clamp(columns, kMinColumns, kMaxColumns);
  int bytes_per_line = (config.columns + 1) / 2 * 2;
  int max_rows = kPlaneBytes / (kTerminalCellHeight * bytes_per_line);
  config.rows = std::clamp(rows, kMinRows, max_rows);
  config.cell_height = kTerminalCellHeight;
  return config;
}

}  // namespace vokri
