#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tests/font/font_test_support.h"
#include "text/text.h"

namespace vokri::testing {
namespace {

const std::string kBinaryDir = VOKRI_BINARY_DIR;

uint16_t ks_slot(const CodeBlockTable& table, uint16_t ks) {
  uint16_t lead = ks >> 8, trail = ks & 0xFF;
  ks_to_sjis(lead, trail);
  return glyph_index(table, static_cast<uint16_t>(lead * 256 + trail));
}

using DefaultFont = FontLoadTest;

// Found the way the hosts find it: by its default name, beside the programs.
TEST_F(DefaultFont, EveryHangulSyllableHasItsOwnGlyph) {
  const std::string path = kBinaryDir + "/bin/han16.bm";
  ASSERT_TRUE(std::filesystem::exists(path)) << path << ": build the target vokri_default_font";
  EXPECT_EQ(std::filesystem::file_size(path), 263168u);
  services.extra_font_dirs = {kBinaryDir + "/bin"};
  ASSERT_EQ(load(), -1);

  EXPECT_NE(slot(986), Glyph{});  // 가, KS C 5601 0xB0A1
  EXPECT_NE(slot(986), slot(987));
  std::set<Glyph> syllables;
  for (int s = 986; s < 3336; ++s) {
    EXPECT_NE(slot(s), Glyph{}) << s;
    syllables.insert(slot(s));
  }
  EXPECT_EQ(syllables.size(), 2350u);
}

// mkhan16 on a tiny .hex file: 가 and two narrow glyphs present, 각 and 갂
// missing.
TEST(Mkhan16, PlacesWidensAndBoxes) {
  TempFile hex(
      "AC00:0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF\n"
      "0391:18181818181818181818181818181818\n"
      "2500:000000000000000000FF000000000000\n",
      "u.hex");
  const std::string tool = kBinaryDir + "/tools/mkhan16";
  ASSERT_TRUE(std::filesystem::exists(tool)) << tool << ": build the target mkhan16";
  const std::string out = hex.directory() + "/h.bm";
  ASSERT_EQ(std::system((tool + " " + hex.path() + " " + out + " >/dev/null").c_str()), 0);

  RecordingServices services;
  auto system = std::make_unique<System>(services);
  use_font(*system, out);
  load_font(*system);
  const GlyphStore& store = system->font.glyph_store;
  const CodeBlockTable& table = builtin_code_block_table();

  const Glyph& ga = store[ks_slot(table, 0xB0A1)];
  EXPECT_EQ(ga[0], 0x2301);  // bytes 01 23: left half 0x01
  EXPECT_EQ(ga[15], 0xEFCD);
  EXPECT_EQ(store[ks_slot(table, 0xA5C1)], uniform_glyph(0x8001));  // Α, 0x18 centred
  Glyph line{};
  line[9] = 0xFFFF;  // ─ meets both neighbours
  EXPECT_EQ(store[ks_slot(table, 0xA6A1)], line);

  const Glyph& gak = store[ks_slot(table, 0xB0A2)];
  const Glyph& gakk = store[ks_slot(table, 0xB0A3)];
  EXPECT_NE(gak, Glyph{});
  EXPECT_NE(gak, ga);
  EXPECT_NE(gak, gakk);
}

}  // namespace
}  // namespace vokri::testing
