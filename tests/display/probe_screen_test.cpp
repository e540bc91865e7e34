/*
 * Feeds screen sizes, register values and a palmtop id to the probing functions through the
 * recording services, then checks the geometry record and the ports they touched. probe_screen
 * fills in the sizes but leaves vram_start alone, so read_vram_start has to supply it separately.
 */
#include "machine/hardware.h"
#include "tests/support/system_fixture.h"

namespace vokri::testing {
namespace {

struct ProbeCase {
  uint16_t columns;
  uint8_t rows;
  uint16_t cell_height;
  uint16_t ring_size;
};

void PrintTo(const ProbeCase& c, std::ostream* os) {
  *os << c.columns << "x" << +c.rows << "x" << c.cell_height << ", ring " << c.ring_size;
}

class ProbeScreenTest : public SystemTest, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(ProbeScreenTest, FillsGeometryWithRingSizeModulo65536) {
  const ProbeCase& c = GetParam();
  // Cleared first, so that the values checked below can only come from the probe.
  system->display.screen_geometry = {};
  services.set_geometry(c.columns, c.rows, c.cell_height, 0x28);
  probe_screen(*system);
  const ScreenGeometry& g = geometry();
  EXPECT_EQ(g.columns, c.columns);
  EXPECT_EQ(g.last_row, c.rows - 1);
  EXPECT_EQ(g.cell_height, c.cell_height);
  EXPECT_EQ(g.bytes_per_line, 0x50);
  EXPECT_EQ(g.ring_size, c.ring_size);
  EXPECT_EQ(g.palmtop, 0);
  EXPECT_EQ(g.vram_start, 0) << "the probe does not read the display start";
}

// The ring holds one text row more than the screen: 80 * 26 * 16 = 33280. For 128x48 it is 128 *
// 49 * 16 = 100352, which leaves 34816 in 16 bits.
INSTANTIATE_TEST_SUITE_P(Screens, ProbeScreenTest,
                         ::testing::Values(ProbeCase{80, 25, 16, 33280},
                                           ProbeCase{80, 25, 19, 39520},
                                           ProbeCase{128, 48, 16, 34816}));

TEST_F(ProbeScreenTest, LastRowIsSignExtendedAndOffsetRegisterDoubled) {
  services.set_geometry(80, 0, 16, 0xFF);  // row byte 0xFF
  probe_screen(*system);
  EXPECT_EQ(geometry().last_row, -1);
  EXPECT_EQ(geometry().bytes_per_line, 510);
  // The ring size follows the columns, not the 510 bytes per line, and a last row of -1 still
  // leaves one row in it.
  EXPECT_EQ(geometry().ring_size, 80 * 1 * 16);
}

TEST_F(ProbeScreenTest, PalmtopUsesColumnsButStillReadsTheCrtController) {
  services.set_geometry(80, 25, 8, 0x30);
  services.palmtop_id = hw::kPalmtopId;
  probe_screen(*system);
  EXPECT_EQ(geometry().palmtop, 1);
  // Doubling the offset register would give 96 here; the palmtop takes its 80 columns instead.
  EXPECT_EQ(geometry().bytes_per_line, 80);
  ASSERT_FALSE(services.port_writes.empty());
  EXPECT_EQ(services.port_writes[0].port, 0x3D4);
  EXPECT_EQ(services.port_writes[0].value, 0x13);
}

TEST_F(ProbeScreenTest, OnlyBx4850IsAPalmtop) {
  // Covers the id with its bytes swapped, each half alone, and a value one too high, so the whole
  // word has to match.
  for (uint16_t bx : {0x0000, 0x5048, 0x4800, 0x0050, 0x4851}) {
    services.palmtop_id = bx;
    EXPECT_EQ(is_palmtop(*system), 0) << std::hex << bx;
  }
  services.palmtop_id = hw::kPalmtopId;
  EXPECT_EQ(is_palmtop(*system), 1);
}

TEST_F(ProbeScreenTest, ReadVramStartTakesHighThenLowAndLeavesIndexAt0D) {
  services.crtc_registers[hw::CRTC_START_HIGH] = 0x12;
  services.crtc_registers[hw::CRTC_START_LOW] = 0x34;
  read_vram_start(*system);
  EXPECT_EQ(geometry().vram_start, 0x1234);
  ASSERT_EQ(services.port_writes.size(), 2u);
  EXPECT_EQ(services.port_writes[0].value, 0x0C);
  EXPECT_EQ(services.port_writes[1].value, 0x0D);
  EXPECT_EQ(services.port_writes[1].port, 0x3D4);
}

}  // namespace
}  // namespace vokri::testing
