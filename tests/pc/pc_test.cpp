// The machine around the console: BIOS data area, CRT controller, what is
// handed to the host, and when the host hears of screen changes.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/support/fake_host.h"

namespace vokri {
namespace {

// Builds a Pc from a PcConfig over a FakeHost, drives it through ports, BIOS calls and direct
// memory writes, and checks what comes back. A table pairs configurations with the values that the
// BIOS data area, the CRT controller and the monitor's pitch must show, and one parameterised test
// reads them. The remaining tests cover refused geometries, calls passed on to the host, the flag
// that says a program has touched the screen, and the count of change notices the fake host
// receives.
struct GeometryCase {
  PcConfig config;
  uint16_t columns;               // 0040:004A
  uint8_t last_row;               // 0040:0084
  uint16_t cell_height;           // 0040:0085
  uint8_t offset;                 // CRTC 13h
  uint8_t start_high, start_low;  // CRTC 0Ch, 0Dh
  int bytes_per_line;             // the pitch the monitor scans
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GeometryCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const GeometryCase& c, std::ostream* os) {
  const PcConfig& p = c.config;
  *os << p.columns << "x" << p.rows << "x" << p.cell_height << ", pitch " << p.bytes_per_line
      << ", start " << p.vram_start << (p.palmtop ? ", palmtop" : "");
}

// Fills PcConfig by position, so the arguments must keep the order of its fields. A bytes_per_line
// of 0 asks the machine to derive the pitch from the columns.
PcConfig config(int columns, int rows, int cell_height, int bytes_per_line = 0,
                uint16_t vram_start = 0, bool palmtop = false) {
  return PcConfig{columns, rows, cell_height, bytes_per_line, vram_start, palmtop};
}

// On the VGA the offset register holds half the pitch: 81 columns round up to 82 bytes, giving 41,
// and a pitch of 161 becomes 160, giving 80. A pitch of 510 gives 255, the most one byte holds.
// The last row is rows - 1, so 256 rows still fit as 255.
const GeometryCase kGeometryCases[] = {
    {config(80, 25, 16), 80, 24, 16, 40, 0, 0, 80},
    {config(81, 30, 19, 0, 0x1234), 81, 29, 19, 41, 0x12, 0x34, 82},  // rounded up to even
    {config(100, 37, 16, 161), 100, 36, 16, 80, 0, 0, 160},  // odd: the CRT's pitch is even
    {config(255, 256, 16, 510, 0xFFFF), 255, 255, 16, 255, 0xFF, 0xFF, 510},
    {config(300, 10, 16, 0), 300, 9, 16, 150, 0, 0, 300},
    {config(600, 25, 16, 510), 600, 24, 16, 255, 0, 0, 510},  // wider than its pitch
    {config(80, 25, 8, 0, 0, true), 80, 24, 8, 40, 0, 0, 80},
    {config(81, 25, 8, 0, 0, true), 81, 24, 8, 40, 0, 0, 81},  // the palmtop's pitch is columns
};

class Geometry : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(Geometry, BiosDataAreaAndCrtControllerReportTheConfiguration) {
  const GeometryCase& c = GetParam();
  testing::FakeHost host;
  Pc pc(c.config, host);
  EXPECT_EQ(pc.bios_data16(0x4A), c.columns);
  EXPECT_EQ(pc.bios_data8(0x84), c.last_row);
  EXPECT_EQ(pc.bios_data16(0x85), c.cell_height);
  EXPECT_EQ(pc.bios_data8(0x49), 0);
  EXPECT_EQ(pc.bios_data16(0x4C), 0);
  const std::pair<uint8_t, uint8_t> reads[] = {
      {0x13, c.offset}, {0x0C, c.start_high}, {0x0D, c.start_low}, {0x01, 0}, {0x0E, 0}};
  for (auto [index, value] : reads) {
    // The data port 3D5h answers for the register last selected at 3D4h, so the index has to go
    // out before each read.
    pc.port_out8(0x3D4, index);
    EXPECT_EQ(pc.port_in8(0x3D5), value) << int(index);
  }
  EXPECT_EQ(pc.bytes_per_line(), c.bytes_per_line);
}

INSTANTIATE_TEST_SUITE_P(Table, Geometry, ::testing::ValuesIn(kGeometryCases));

TEST(Pc, CrtControllerWritesLeaveTheDisplayStart) {
  testing::FakeHost host;
  Pc pc(config(80, 25, 16, 0, 0x0320), host);
  // A word written to the index port carries the index in its low byte and the value in its high
  // byte: 000Ch puts 00h in register 0Ch, and 990Dh puts 99h in 0Dh. If they took effect, the
  // start would read 0099h.
  pc.port_out16(0x3D4, 0x000C);
  pc.port_out16(0x3D4, 0x990D);
  pc.port_out8(0x3D4, 0x0D);
  EXPECT_EQ(pc.port_in8(0x3D5), 0x20);
  EXPECT_EQ(pc.vram_start(), 0x0320);
}

TEST(Pc, GeometriesTheMachineCannotHaveAreRefused) {
  testing::FakeHost host;
  // Rows of 257 would need a last row of 256, and a pitch of 512 an offset of 256; neither fits a
  // byte. 511 columns with no pitch given round up to the same 512.
  for (const PcConfig& c :
       {config(0, 25, 16), config(80, 0, 16), config(80, 257, 16), config(80, 25, 0),
        config(80, 25, 16, 512), config(80, 25, 16, -2), config(511, 25, 16)}) {
    EXPECT_THROW(Pc(c, host), std::invalid_argument);
  }
}

TEST(Pc, HandsBytesAndQuestionsToTheHost) {
  struct Host : testing::FakeHost {
    std::optional<std::string> environment(const std::string& name) override {
      if (name == "VOKRI") return "-e";
      return std::nullopt;
    }
    int standard_input() override { return 0x41; }
    std::vector<std::string> font_directories() override { return {"/x"}; }
  } host;
  Pc pc(PcConfig{}, host);
  pc.dos_printer_out(0x1B);
  pc.dos_printer_out(0x00);
  // The length is given because the second byte is NUL, which would otherwise end the string after
  // one character.
  EXPECT_EQ(host.printer, std::string("\x1b\0", 2));
  EXPECT_EQ(pc.environment("VOKRI"), "-e");
  EXPECT_EQ(pc.environment("PATH"), std::nullopt);
  EXPECT_EQ(pc.standard_input(), 0x41);
  EXPECT_EQ(pc.font_directories(), std::vector<std::string>{"/x"});
  pc.bios_set_typematic(0x00, 0x00);
  EXPECT_EQ(pc.typematic(), std::make_pair(uint8_t{0}, uint8_t{0}));
  // Caught by hand, not with EXPECT_THROW, because the exit code inside the exception is checked
  // too. FAIL is reached only if exit_program returns.
  try {
    pc.exit_program(1);
    FAIL();
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.code, 1);
  }
}

TEST(Pc, ScreenIsTouchedByClearsScrollsCursorAndVideoMemoryOnly) {
  testing::FakeHost host;
  // Each action gets a new Pc, so the flag can't carry over from an earlier one. Plain text, a
  // graphics controller write and a typematic setting come first and must leave it unset.
  auto touched_by = [&](auto&& action) {
    Pc pc(PcConfig{}, host);
    testing::write(pc, "usage\r\n");
    pc.port_out16(0x3CE, 0x0005);
    pc.bios_set_typematic(0, 0);
    EXPECT_FALSE(pc.screen_touched());
    action(pc);
    return pc.screen_touched();
  };
  EXPECT_TRUE(touched_by([](Pc& pc) { pc.console_clear(); }));
  EXPECT_TRUE(touched_by([](Pc& pc) { pc.bios_set_cursor(0, 0); }));
  EXPECT_TRUE(touched_by([](Pc& pc) { pc.bios_scroll_up(1, 0, 1, 0, 23, 79); }));
  EXPECT_TRUE(touched_by([](Pc& pc) { pc.memory_write8(0xA000, 0, 1); }));
  EXPECT_FALSE(touched_by([](Pc& pc) { pc.memory_read8(0xA000, 0); }));
}

TEST(Pc, HostHearsOfEveryVisibleChange) {
  testing::FakeHost host;
  Pc pc(PcConfig{}, host);
  // Counts the notices from one action alone. The Pc is shared by all the steps, so their order
  // matters: a write that the host has not looked at yet silences the next one.
  auto changes = [&](auto&& action) {
    host.screen_changes = 0;
    action();
    return host.screen_changes;
  };
  EXPECT_EQ(changes([&] { testing::write(pc, "ab"); }), 2);
  EXPECT_EQ(changes([&] { testing::write(pc, "\x1b[47m\a"); }), 0);
  EXPECT_EQ(changes([&] { pc.bios_set_cursor(3, 3); }), 1);
  EXPECT_EQ(changes([&] { pc.memory_write8(0xA000, 9, 0xFF); }), 1);
  // Writes the host hasn't looked at yet are nothing new to it.
  EXPECT_EQ(changes([&] { pc.memory_write8(0xA000, 10, 0xFF); }), 0);
  // Asking for the changes counts as looking, so the first write afterwards is announced and the
  // second is not.
  EXPECT_EQ(changes([&] {
              pc.changes();
              pc.memory_write8(0xA000, 10, 0x0F);
              pc.memory_write8(0xA000, 11, 0x0F);
            }),
            1);
  // Reading a pixel counts as looking too, which is why this write is announced although the one
  // before it was still pending.
  EXPECT_EQ(changes([&] {
              pc.pixel(0, 0);
              pc.memory_write8(0xA000, 12, 0x0F);
            }),
            1);
  EXPECT_EQ(changes([&] { pc.bios_scroll_down(1, 0, 1, 0, 23, 79); }), 1);
  EXPECT_EQ(changes([&] { pc.console_clear(); }), 1);
  EXPECT_EQ(changes([&] { pc.port_out16(0x3CE, 0xFF08); }), 0);
}

}  // namespace
}  // namespace vokri
