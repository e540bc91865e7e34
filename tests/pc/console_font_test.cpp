// The full-width console font: packed a lead at a time, its status-line
// glyphs kept apart, and a box for every code it has no character for.
#include "machine/pc/console_font.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <thread>

#include "machine/pc/console_font_data.h"

namespace vokri {
namespace {

using LeadGlyphs = std::array<FullWidthGlyph, kGlyphsPerLead>;

LeadGlyphs unpack_lead(uint8_t lead) {
  const int place = sjis::pair_index(lead, 0x40) / kGlyphsPerLead;
  const uint32_t start = console_full_width_starts[place];
  LeadGlyphs glyphs{};
  uLongf size = sizeof glyphs;
  EXPECT_EQ(
      uncompress(reinterpret_cast<Bytef*>(glyphs.data()), &size, console_full_width_packed + start,
                 console_full_width_starts[place + 1] - start),
      Z_OK);
  EXPECT_EQ(size, sizeof glyphs);
  return glyphs;
}

TEST(ConsoleFont, StatusLineGlyphsAreThoseOfTheirLeads) {
  for (uint16_t code : kStatusLineCodes) {
    const auto lead = static_cast<uint8_t>(code >> 8), trail = static_cast<uint8_t>(code & 0xFF);
    const int i = sjis::pair_index(lead, trail) % kGlyphsPerLead;
    EXPECT_EQ(console_glyph(lead, trail), unpack_lead(lead)[static_cast<size_t>(i)])
        << std::hex << code;
  }
}

TEST(ConsoleFont, CodesWithoutACharacterShowTheBox) {
  struct Case {
    uint8_t lead, trail;
    bool box;
  };
  const Case cases[] = {
      {0x81, 0x40, false},  // ideographic space: blank, yet a glyph of its own
      {0x88, 0x9F, false},  // 亜, the first kanji
      {0xEA, 0xA4, false},  // 熙, the last of JIS X 0208
      {0xFC, 0x4B, false},  // the last IBM extension
      {0xF0, 0x40, true},   // user-defined
      {0x85, 0x40, true},   // a row with no characters
      {0x88, 0x7F, true},   // 0x7F is no trail
      {0xA0, 0x40, true},   // no lead
  };
  for (const Case& c : cases) {
    EXPECT_EQ(console_glyph(c.lead, c.trail) == console_full_width_box, c.box)
        << std::hex << int{c.lead} << int{c.trail};
  }
}

TEST(ConsoleFont, ALeadIsUnpackedOnceForEveryThread) {
  const FullWidthGlyph* seen[2] = {};
  std::thread a([&] { seen[0] = &console_glyph(0x9A, 0x40); });
  std::thread b([&] { seen[1] = &console_glyph(0x9A, 0x41); });
  a.join();
  b.join();
  EXPECT_EQ(seen[1], seen[0] + 1);
  EXPECT_EQ(&console_glyph(0x9A, 0x40), seen[0]);
  EXPECT_EQ(console_glyph(0x9A, 0x40), unpack_lead(0x9A)[0]);
}

}  // namespace
}  // namespace vokri
