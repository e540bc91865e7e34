/*
 * Checks that a terminal's size becomes a PC screen whose rows, 16 pixel lines each, fit in 64 KiB
 * at one bit a pixel, with a lower limit of 4 rows by 2 columns.
 */
#include <gtest/gtest.h>

#include "machine/host/terminal/geometry.h"

namespace vokri {
namespace {

struct SizeCase {
  int rows, columns;
  int pc_rows, pc_columns;
};

TEST(TerminalGeometry, FitsTheVideoPlane) {
  const SizeCase cases[] = {
      {25, 80, 25, 80},   {60, 80, 51, 80},     // 51 x 16 x 80 <= 64 KiB < 52 x ...
      {40, 300, 16, 255}, {100, 255, 16, 255},  // 255 columns: 256 bytes a line
      {30, 127, 30, 127}, {33, 127, 32, 127},   // 128 bytes a line: 32 rows
      {2, 1, 4, 2},       {0, 0, 4, 2},
  };
  for (const SizeCase& c : cases) {
    PcConfig config = pc_config_for_terminal(c.rows, c.columns);
    EXPECT_EQ(config.rows, c.pc_rows) << c.rows << "x" << c.columns;
    EXPECT_EQ(config.columns, c.pc_columns) << c.rows << "x" << c.columns;
    EXPECT_EQ(config.cell_height, 16);
    // Rounds an odd width up to an even byte count: 255 columns take 256 bytes, so 16 rows fill
    // the 65536 exactly.
    int bytes_per_line = (config.columns + 1) / 2 * 2;
    EXPECT_LE(config.rows * 16 * bytes_per_line, 65536);
  }
}

}  // namespace
}  // namespace vokri
