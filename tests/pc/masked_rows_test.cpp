// A glyph's masked row stores, taken together, leave the PC exactly as the
// same writes made one call at a time: video memory, the marks, the
// registers and what the host hears.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <set>
#include <span>
#include <utility>

#include "machine/pc/change_marks.h"
#include "tests/support/fake_host.h"
#include "tests/support/painted_glyphs.h"

namespace vokri {
namespace {

using Cells = std::set<std::pair<int, int>>;

// A mark equal to `since` is left out, so `since` has to be the generation read just before the
// step. Each cell is checked by its own mark, without relying on the row marks.
Cells marked_since(const Pc& pc, uint64_t since) {
  Cells cells;
  for (int row = 0; row < pc.rows(); ++row)
    for (int column = 0; column < pc.columns(); ++column)
      if (pc.changes().cell(row, column) > since) cells.insert({row, column});
  return cells;
}

struct RowsCase {
  const char* name;
  PcConfig config;
  int column, row, line;  // the first row's cell, and its scan line in it
  // At most 16, the number of words the test draws.
  int rows;               // row words
  // With 2 added to a pitch of 24, each row starts two columns further right: from column 4, the
  // tenth row after the first starts at column 0, one scan line further down.
  int pitch_change;       // added to the layout's pitch
  bool spaces_first;      // the two cells printed blank just before
};

const RowsCase kCases[] = {
    {"glyph", {24, 6, 16, 0, 0, false}, 3, 2, 0, 16, 0, true},
    {"over_old_pixels", {24, 6, 16, 0, 0, false}, 3, 2, 0, 16, 0, false},
    {"short_font", {24, 6, 16, 0, 0, false}, 0, 0, 0, 12, 0, true},
    {"last_two_columns", {24, 6, 16, 0, 0, false}, 22, 5, 0, 16, 0, true},
    {"right_byte_off_the_screen", {24, 6, 16, 0, 0, false}, 23, 1, 0, 16, 0, false},
    {"into_the_next_cell_row", {24, 6, 16, 0, 0, false}, 4, 1, 5, 16, 0, true},
    {"below_the_screen", {24, 6, 16, 0, 0, false}, 4, 5, 8, 16, 0, false},
    {"another_pitch", {24, 6, 16, 0, 0, false}, 4, 1, 0, 16, 2, true},
    {"tall_cells_and_margin", {24, 6, 19, 30, 4000, false}, 10, 3, 2, 16, 0, true},
    {"display_start_wraps", {24, 6, 16, 0, 65000, false}, 5, 4, 0, 16, 0, true},
    // The fourth row's left byte is the window's last: its right one is 0.
    {"right_byte_wraps_to_the_start", {24, 6, 16, 0, 65074, false}, 5, 1, 0, 16, 0, true},
    {"right_byte_wraps_over_old_pixels", {24, 6, 16, 0, 65074, false}, 5, 1, 0, 16, 0, false},
    {"last_row_at_the_window_end", {24, 6, 16, 0, 65074, false}, 5, 1, 0, 4, 0, true},
    {"pitch_below_columns", {24, 6, 16, 12, 0, false}, 5, 1, 0, 16, 0, true},
    {"palmtop", {24, 6, 8, 0, 0, true}, 5, 1, 0, 16, 0, true},
};

class MaskedRows : public ::testing::TestWithParam<RowsCase> {};

TEST_P(MaskedRows, TogetherAsOneAtATime) {
  const RowsCase& c = GetParam();
  testing::FakeHost together_host, apart_host;
  Pc together(c.config, together_host), apart(c.config, apart_host);
  const uint16_t segment = c.config.palmtop ? 0xB800 : 0xA000;
  std::mt19937 random(7);
  std::array<uint16_t, 16> words{};
  for (auto& w : words) w = static_cast<uint16_t>(random());
  const Glyph old_pixels = patterned(3);
  const int pitch = together.bytes_per_line() + c.pitch_change;
  // Uses the machine's own pitch even where the stores use another, so the first row starts in the
  // intended cell. The cast wraps at 64K: 65000 + 4 * 16 * 24 + 5 becomes 1005.
  const auto offset = static_cast<uint16_t>(
      together.vram_start() +
      (c.row * together.cell_height() + c.line) * together.bytes_per_line() + c.column);
  uint64_t before = 0;
  for (Pc* pc : {&together, &apart}) {
    testing::write(*pc, "\x1b[47mxy\x1b[0m");
    // The old pixels need a second column, so a case in the last column goes without them.
    if (c.column + 1 < pc->columns()) paint(*pc, c.column, c.row, old_pixels);
    pc->bios_set_cursor(static_cast<uint8_t>(c.row), static_cast<uint8_t>(c.column));
    // Printed cells may still be waiting to be drawn, so the stores can meet blanks that video
    // memory does not hold yet.
    if (c.spaces_first) testing::write(*pc, "  ");
    // A word sent to this VGA port selects the register in its low byte and sets it to its high
    // byte: register 5 becomes 0 for write mode 0, then register 1 becomes 0x0F so that all four
    // planes take the set/reset colour.
    pc->port_out16(0x3CE, 0x0005);
    pc->port_out16(0x3CE, 0x0F01);
    pc->changes();
    // Ends up holding the second machine's generation but is used for both, which works because
    // both have gone through the same steps. Anything added to this loop has to be done to both.
    before = pc->changes().generation();
  }
  // Drops the notices from the setup, so that only those from the stores are compared.
  together_host.screen_changes = apart_host.screen_changes = 0;
  const auto rows = std::span<const uint16_t>(words).first(static_cast<size_t>(c.rows));
  together.masked_row_stores(segment, offset, static_cast<uint16_t>(pitch), rows);
  // Naming the base class in the call bypasses the virtual override, so this machine runs the
  // version in Services while the other runs Pc's own. A plain call would compare Pc's version
  // with itself.
  static_cast<Services&>(apart).Services::masked_row_stores(segment, offset,
                                                            static_cast<uint16_t>(pitch), rows);

  EXPECT_EQ(together_host.screen_changes, apart_host.screen_changes);
  EXPECT_EQ(marked_since(together, before), marked_since(apart, before));
  // The two registers set above and the bit mask, register 8.
  for (uint8_t index : {0x01, 0x05, 0x08}) {
    EXPECT_EQ(together.graphics_register(index), apart.graphics_register(index)) << int{index};
  }
  // Reading the port gives the selected index, so both ways must also leave the same register
  // selected.
  EXPECT_EQ(together.port_in8(0x3CE), apart.port_in8(0x3CE));
  // Covers the whole 64K of each plane and not just the glyph, so that a stray or wrongly wrapped
  // store shows up too.
  for (int plane = 0; plane < 4; ++plane)
    for (int at = 0; at < 0x10000; ++at)
      ASSERT_EQ(together.plane_byte(plane, static_cast<uint16_t>(at)),
                apart.plane_byte(plane, static_cast<uint16_t>(at)))
          << "plane " << plane << " offset " << at;
}

// Glyphs anywhere, over freshly printed spaces or old pixels, in any
// colour and with the latches holding what a read left there.
class RandomMaskedRows : public ::testing::TestWithParam<PcConfig> {};

TEST_P(RandomMaskedRows, TogetherAsOneAtATime) {
  const PcConfig& config = GetParam();
  testing::FakeHost together_host, apart_host;
  Pc together(config, together_host), apart(config, apart_host);
  const uint16_t segment = config.palmtop ? 0xB800 : 0xA000;
  std::mt19937 random(23);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  // Both machines live through all 200 steps, so later glyphs fall on whatever earlier ones left.
  for (int step = 0; step < 200; ++step) {
    std::array<uint16_t, 16> words{};
    for (auto& w : words) w = static_cast<uint16_t>(random());
    const int row = pick(config.rows), column = pick(config.columns), line = pick(4);
    // From 1 to 16 rows, so the span is neither empty nor longer than the array.
    const auto count = static_cast<size_t>(1 + pick(16));
    const bool spaces_first = pick(3) != 0;
    const auto read_at = static_cast<uint16_t>(random());
    // Register 0, the set/reset colour, goes in the low byte and the colour in the high one:
    // colour 5 is sent as 0x0500.
    const auto colour = static_cast<uint16_t>(pick(16) << 8);
    const auto offset = static_cast<uint16_t>(
        together.vram_start() + (row * together.cell_height() + line) * together.bytes_per_line() +
        column);
    const auto pitch = static_cast<uint16_t>(together.bytes_per_line());
    for (Pc* pc : {&together, &apart}) {
      // A read fills the VGA latches, here from a random offset that is the same for both
      // machines.
      pc->memory_read8(segment, read_at);
      pc->bios_set_cursor(static_cast<uint8_t>(row), static_cast<uint8_t>(column));
      if (spaces_first) testing::write(*pc, "  ");
      pc->port_out16(0x3CE, 0x0005);
      pc->port_out16(0x3CE, colour);
      pc->port_out16(0x3CE, 0x0F01);
    }
    // Each machine is measured from its own generation, taken after the setup, so the marks of the
    // printed spaces do not count.
    const uint64_t together_before = together.changes().generation();
    const uint64_t apart_before = apart.changes().generation();
    const auto rows = std::span<const uint16_t>(words).first(count);
    together.masked_row_stores(segment, offset, pitch, rows);
    static_cast<Services&>(apart).Services::masked_row_stores(segment, offset, pitch, rows);
    ASSERT_EQ(marked_since(together, together_before), marked_since(apart, apart_before))
        << "step " << step;
  }
  // Totals over all steps, setup included, since the setup is the same for both.
  EXPECT_EQ(together_host.screen_changes, apart_host.screen_changes);
  for (int plane = 0; plane < 4; ++plane)
    for (int at = 0; at < 0x10000; ++at)
      ASSERT_EQ(together.plane_byte(plane, static_cast<uint16_t>(at)),
                apart.plane_byte(plane, static_cast<uint16_t>(at)))
          << "plane " << plane << " offset " << at;
}

// The last argument names each test after its case, so the names must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, MaskedRows, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Starts of 65000 and 65074 put the end of the 64K window within the screen, and a pitch of 12
// under 24 columns makes scan lines overlap.
INSTANTIATE_TEST_SUITE_P(
    Layouts, RandomMaskedRows,
    ::testing::Values(PcConfig{24, 6, 16, 0, 0, false}, PcConfig{80, 25, 16, 0, 0, false},
                      PcConfig{24, 6, 19, 30, 4000, false}, PcConfig{24, 6, 16, 0, 65000, false},
                      PcConfig{24, 6, 16, 0, 65074, false}, PcConfig{24, 6, 16, 12, 0, false},
                      PcConfig{24, 6, 8, 0, 0, true}));

}  // namespace
}  // namespace vokri
