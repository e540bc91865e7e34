#include "machine/host/terminal/geometry.h"

#include <gtest/gtest.h>

namespace vokri {
namespace {

struct SizeCase {
  int rows, columns;
  int pc_rows, pc_columns;
};

TEST(TerminalGeometry, RowsFirstThenTheColumnsThePlaneHolds) {
  const SizeCase cases[] = {
      {25, 80, 25, 80},   {60, 200, 51, 80},  // 80 columns kept: 51 rows fill the plane
      {40, 120, 40, 102}, {80, 250, 51, 80},  {60, 80, 51, 80},
      {20, 60, 20, 60},   {41, 120, 41, 98},   // 99 columns would need a pitch of 100
      {16, 300, 16, 255}, {10, 300, 10, 255},  // never more than 255 columns
      {30, 127, 30, 127}, {33, 127, 33, 124},  // 33 rows: 124 columns
      {70, 40, 70, 40},   {2, 1, 4, 2},       {0, 0, 4, 2},
  };
  for (const SizeCase& c : cases) {
    PcConfig config = pc_config_for_terminal(c.rows, c.columns);
    EXPECT_EQ(config.rows, c.pc_rows) << c.rows << "x" << c.columns;
    EXPECT_EQ(config.columns, c.pc_columns) << c.rows << "x" << c.columns;
    EXPECT_EQ(config.cell_height, 16);
    int bytes_per_line = (config.columns + 1) / 2 * 2;
    EXPECT_LE(config.rows * 16 * bytes_per_line, 65536);
  }
}

}  // namespace
}  // namespace vokri
