/*
 * Tests the VGA's planar memory in two layers. A table first runs vga_write as a pure function,
 * from registers, latches and a CPU byte to four plane bytes. The later tests go through a whole
 * Pc: they set graphics registers by port, read and write video memory, and examine the planes or
 * the pixels on the monitor. Reads matter as much as writes there, because a read loads the
 * latches that later writes combine with or copy.
 */
#include "machine/pc/vga.h"

#include <gtest/gtest.h>

#include "tests/support/fake_host.h"

namespace vokri {
namespace {

struct WriteCase {
  const char* name;
  GraphicsRegisters regs;
  PlaneBytes latches;
  uint8_t cpu;
  PlaneBytes planes;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

// Arguments come in the order mode, rotate, mask, enable set/reset, set/reset. Registers not named
// here keep the defaults of GraphicsRegisters.
GraphicsRegisters regs(uint8_t mode, uint8_t rotate, uint8_t mask, uint8_t esr = 0,
                       uint8_t sr = 0) {
  GraphicsRegisters r;
  r.mode = mode;
  r.data_rotate = rotate;
  r.bit_mask = mask;
  r.enable_set_reset = esr;
  r.set_reset = sr;
  return r;
}

// The function sits in bits 3 and 4 of the data rotate register and the rotate count in bits 0 to
// 2, so the two can be ORed: kXor | 4 rotates right by four and then XORs.
constexpr uint8_t kAnd = 0x08, kOr = 0x10, kXor = 0x18;
// A different latch in each plane, so that a result taken from the wrong plane's latch shows.
const PlaneBytes kMixed = {0xF0, 0x0F, 0xFF, 0x00};

// For example, mode0_rotate_then_xor turns 0Fh into F0h, and F0h XOR the latches F0h, 0Fh, FFh,
// 00h gives 00h, FFh, 0Fh, F0h. In write mode 3 the rotated CPU byte is ANDed with the bit mask:
// F0h rotated by four is 0Fh, and with 3Fh it stays 0Fh, the only bits that take the set/reset
// colour.
const WriteCase kWriteCases[] = {
    {"mode0_cpu_to_all_planes", regs(0, 0, 0xFF), kMixed, 0xA5, {0xA5, 0xA5, 0xA5, 0xA5}},
    {"mode0_set_reset_all", regs(0, 0, 0xFF, 0x0F, 0x05), kMixed, 0x00, {0xFF, 0x00, 0xFF, 0x00}},
    {"mode0_set_reset_some", regs(0, 0, 0xFF, 0x03, 0x01), kMixed, 0x3C, {0xFF, 0x00, 0x3C, 0x3C}},
    {"mode0_rotate", regs(0, 3, 0xFF), kMixed, 0x81, {0x30, 0x30, 0x30, 0x30}},
    {"mode0_and", regs(0, kAnd, 0xFF), kMixed, 0x3C, {0x30, 0x0C, 0x3C, 0x00}},
    {"mode0_or", regs(0, kOr, 0xFF), kMixed, 0x3C, {0xFC, 0x3F, 0xFF, 0x3C}},
    {"mode0_xor", regs(0, kXor, 0xFF), kMixed, 0x3C, {0xCC, 0x33, 0xC3, 0x3C}},
    {"mode0_rotate_then_xor", regs(0, kXor | 4, 0xFF), kMixed, 0x0F, {0x00, 0xFF, 0x0F, 0xF0}},
    {"mode0_bit_mask_keeps_latches",
     regs(0, 0, 0x0F),
     {0xA0, 0x50, 0x00, 0xF0},
     0xFF,
     {0xAF, 0x5F, 0x0F, 0xFF}},
    // The glyph painter: set/reset 0Fh on all planes, the glyph row as mask.
    {"mode0_painter_blank_latches",
     regs(0, 0, 0x3C, 0x0F, 0x0F),
     {0, 0, 0, 0},
     0x3C,
     {0x3C, 0x3C, 0x3C, 0x3C}},
    {"mode0_painter_over_latches",
     regs(0, 0, 0x3C, 0x0F, 0x0F),
     {0x81, 0x00, 0xC3, 0xFF},
     0x00,
     {0xBD, 0x3C, 0xFF, 0xFF}},
    {"mode1_copies_latches", regs(1, kXor | 5, 0x00, 0x0F, 0x0A), kMixed, 0x55, kMixed},
    {"mode2_colour_from_cpu",
     regs(2, 0, 0xF0),
     {0x0F, 0x0F, 0x0F, 0x0F},
     0x05,
     {0xFF, 0x0F, 0xFF, 0x0F}},
    {"mode2_ignores_rotate_and_set_reset",
     regs(2, 3, 0xFF, 0x0F, 0x00),
     kMixed,
     0x0C,
     {0x00, 0x00, 0xFF, 0xFF}},
    {"mode2_xor", regs(2, kXor, 0xFF), kMixed, 0x03, {0x0F, 0xF0, 0xFF, 0x00}},
    {"mode3_rotated_cpu_masks_set_reset",
     regs(3, 0, 0xFF, 0, 0x0C),
     {0x81, 0x81, 0x81, 0x81},
     0x3C,
     {0x81, 0x81, 0xBD, 0xBD}},
    {"mode3_rotate_and_bit_mask",
     regs(3, 4, 0x3F, 0, 0x0F),
     {0, 0, 0, 0},
     0xF0,
     {0x0F, 0x0F, 0x0F, 0x0F}},
    {"mode3_or", regs(3, kOr, 0xFF, 0, 0x01), kMixed, 0x0F, {0xFF, 0x0F, 0xFF, 0x00}},
};

class VgaWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(VgaWrite, PlanesFromRegistersLatchesAndCpuByte) {
  const WriteCase& c = GetParam();
  EXPECT_EQ(vga_write(c.regs, c.latches, c.cpu), c.planes);
}

// googletest accepts only letters, digits and underscores in these names and wants them unique, so
// a new case's name must keep to that.
INSTANTIATE_TEST_SUITE_P(Table, VgaWrite, ::testing::ValuesIn(kWriteCases),
                         [](const ::testing::TestParamInfo<WriteCase>& c) {
                           return std::string(c.param.name);
                         });

struct VgaPc : ::testing::Test {
  testing::FakeHost host;
  Pc pc{PcConfig{}, host};
  // One word write selects the register and sets it: gc(0x05, 0x02) sends 0205h, index low and
  // value high.
  void gc(uint8_t index, uint8_t value) {
    pc.port_out16(0x3CE, static_cast<uint16_t>(value << 8 | index));
  }
};

TEST_F(VgaPc, GraphicsControllerTakesWordAndByteWrites) {
  gc(0x05, 0x02);
  pc.port_out8(0x3CE, 0x08);
  pc.port_out8(0x3CF, 0x3C);
  gc(0x00, 0x0F);
  EXPECT_EQ(pc.graphics_register(0x05), 0x02);
  EXPECT_EQ(pc.graphics_register(0x08), 0x3C);
  EXPECT_EQ(pc.graphics_register(0x00), 0x0F);
  EXPECT_EQ(pc.port_in8(0x3CF), 0x0F);          // index left at 00h
  EXPECT_EQ(pc.graphics_register(0x07), 0x0F);  // untouched: power-on value
}

TEST_F(VgaPc, ReadsLoadTheLatchesThatWriteModeOneCopies) {
  // Each pass paints one pixel in one plane: for p = 2 the colour is 4 and the mask 20h, so plane
  // 2 ends up holding 20h.
  for (int p = 0; p < 4; ++p) {
    gc(0x01, 0x0F);
    gc(0x00, static_cast<uint8_t>(1 << p));
    gc(0x08, static_cast<uint8_t>(0x80 >> p));
    pc.memory_read8(0xA000, 10);  // the latches keep the other pixels
    pc.memory_write8(0xA000, 10, 0);
  }
  // Pixel p of byte 10 now has colour 1 << p.
  gc(0x04, 2);
  EXPECT_EQ(pc.memory_read8(0xA000, 10), 0x20);  // read mode 0: plane 2
  // The read just above left all four planes of byte 10 in the latches. Write mode 1 stores those
  // at offset 500 and ignores the AAh from the CPU.
  gc(0x05, 0x01);
  pc.memory_write8(0xA000, 500, 0xAA);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(pc.plane_byte(p, 500), 0x80 >> p) << p;
}

// From the glyph painter's state (Set/Reset colour 5 on every plane), a
// register set by a word or by index and data bytes governs the next write.
TEST(VgaPcWrites, EachRegisterChangeTakesEffectAtTheNextWrite) {
  struct Case {
    const char* what;
    uint8_t index, value;
    bool bytes;
    PlaneBytes planes;  // at the next write of 3Ch, over zero latches
  };
  // The starting colour 5 sets planes 0 and 2. Colour 0Ah sets planes 1 and 3 instead, and in
  // write mode 2 the low four bits of 3Ch, 1100, set planes 2 and 3.
  const Case cases[] = {
      {"set/reset colour", 0x00, 0x0A, true, {0x00, 0xFF, 0x00, 0xFF}},
      {"set/reset off: the CPU byte", 0x01, 0x00, true, {0x3C, 0x3C, 0x3C, 0x3C}},
      {"write mode 2", 0x05, 0x02, false, {0x00, 0x00, 0xFF, 0xFF}},
      {"function AND with the latches", 0x03, 0x08, true, {0x00, 0x00, 0x00, 0x00}},
      {"bit mask", 0x08, 0x0F, false, {0x0F, 0x00, 0x0F, 0x00}},
  };
  for (const Case& c : cases) {
    testing::FakeHost host;
    Pc pc{PcConfig{}, host};
    pc.port_out16(0x3CE, 0x0F01);
    pc.port_out16(0x3CE, 0x0500);
    // A write made before the register change, so anything still governed by the old registers
    // would show up at offset 4.
    pc.memory_write8(0xA000, 3, 0x00);
    for (int p = 0; p < 4; ++p) ASSERT_EQ(pc.plane_byte(p, 3), p % 2 ? 0x00 : 0xFF) << p;
    if (c.bytes) {
      pc.port_out8(0x3CE, c.index);
      pc.port_out8(0x3CF, c.value);
    } else {
      pc.port_out16(0x3CE, static_cast<uint16_t>(c.value << 8 | c.index));
    }
    pc.memory_write8(0xA000, 4, 0x3C);
    for (int p = 0; p < 4; ++p)
      EXPECT_EQ(pc.plane_byte(p, 4), c.planes[static_cast<size_t>(p)]) << c.what << " plane " << p;
  }
}

TEST_F(VgaPc, ReadModeOneComparesColours) {
  gc(0x01, 0x0F);
  gc(0x00, 0x05);
  gc(0x08, 0xC3);
  pc.memory_write8(0xA000, 7, 0);  // colour 5 on pixels 0, 1, 6, 7
  // Bit 3 of the mode register selects read mode 1, where each bit of the result says whether that
  // pixel matches the compare colour. Pixels 0, 1, 6 and 7 have colour 5, hence C3h.
  gc(0x05, 0x08);
  gc(0x02, 0x05);
  EXPECT_EQ(pc.memory_read8(0xA000, 7), 0xC3);
  gc(0x02, 0x00);
  gc(0x07, 0x02);  // only plane 1 counts, and no pixel has it
  EXPECT_EQ(pc.memory_read8(0xA000, 7), 0xFF);
  gc(0x07, 0x01);  // only plane 0: the pixels without colour 5
  EXPECT_EQ(pc.memory_read8(0xA000, 7), 0x3C);
}

TEST_F(VgaPc, OffsetsWrapAtSixtyFourKilobytes) {
  pc.memory_write8(0xA000, 0xFFFF, 0x81);
  // Segment A100h lies 100h paragraphs of 16 bytes above A000h, which adds 1000h to the offset.
  pc.memory_write8(0xA100, 0x0010, 0x42);  // A000h:1010h
  pc.memory_write8(0xB800, 0x0000, 0xFF);  // no CGA memory on the VGA
  EXPECT_EQ(pc.plane_byte(3, 0xFFFF), 0x81);
  EXPECT_EQ(pc.plane_byte(0, 0x1010), 0x42);
  EXPECT_EQ(pc.memory_read8(0xB800, 0), 0xFF);
  EXPECT_EQ(pc.plane_byte(0, 0x0000), 0x00);
}

TEST(VgaMonitor, PixelsComeFromTheDisplayStartAndWrap) {
  testing::FakeHost host;
  PcConfig config;
  config.vram_start = 0xFFF0;  // line 0 runs past the end of the planes
  Pc pc(config, host);
  pc.port_out16(0x3CE, 0x0F01);
  pc.port_out16(0x3CE, 0x0900);  // colour 9
  // Only the leftmost pixel of each byte may change, so pixel 1 stays 0 beside pixel 0 in colour
  // 9.
  pc.port_out16(0x3CE, 0x8008);
  pc.memory_write8(0xA000, 0xFFF0, 0);  // x 0
  pc.memory_write8(0xA000, 0x0000, 0);  // x 128: offset 0xFFF0 + 16 wraps to 0
  pc.memory_write8(0xA000, 0x0040, 0);  // y 1, x 0: 0xFFF0 + 80 = 0x10040
  EXPECT_EQ(pc.pixel(0, 0), 9);
  EXPECT_EQ(pc.pixel(1, 0), 0);
  EXPECT_EQ(pc.pixel(128, 0), 9);
  EXPECT_EQ(pc.pixel(0, 1), 9);
  EXPECT_EQ(pc.pixel_width(), 640);
  EXPECT_EQ(pc.pixel_height(), 400);
}

}  // namespace
}  // namespace vokri
