/*
 * Builds bare and FONTX2 font images, whole, cut short or with bad sizes, loads them and checks
 * the glyph slots, row count, code block table, console text and result. Bytes that do not start
 * with the FONTX2 signature are read as glyphs from the first byte on. A load gives -1 when the
 * run can go on and 1 when an error ended it. Tests that load more than once make a new System
 * before each further load, since slots and table would otherwise carry over. The last test leaves
 * the System out and hands read_font_file a stdio stream whose reads fail.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "font/font_file.h"
#include "tests/font/font_test_support.h"

namespace vokri::testing {
namespace {

// The low byte comes first, so two missing bytes give -1 + 256 * -1 = -257, which is 0xFEFF in 16
// bits.
constexpr uint16_t kPastEnd = 0xFEFF;  // row word of two bytes read as -1

using BareFont = FontLoadTest;

TEST_F(BareFont, FullFileFillsEverySlotAndKeepsTheBuiltinTable) {
  // The loader stops after the last slot: extra bytes change no glyph and add no line to the
  // console.
  TempFile font(bare_font_bytes({.fill = GlyphFill::NUMBERED}) + "trailing bytes");
  EXPECT_EQ(load(font), -1);
  for (int s = 0; s < kGlyphSlots; ++s) ASSERT_EQ(slot(s), numbered_glyph(s)) << s;
  EXPECT_EQ(system->font.glyph_rows, 16);
  EXPECT_EQ(system->font.code_block_table, builtin_code_block_table());
  EXPECT_TRUE(system->font.loaded);
  EXPECT_EQ(services.console, kLoadingMessage);
}

TEST_F(BareFont, RowsPastTheEndReadAsFFFE) {
  // Three glyphs and the first byte of a fourth.
  TempFile font(bare_font_bytes({.fill = GlyphFill::NUMBERED, .count = 3}) + "\x12");
  EXPECT_EQ(load(font), -1);
  EXPECT_EQ(slot(2), numbered_glyph(2));
  // Only the low byte is there: 0x12 + 256 * -1 = -238, or 0xFF12.
  EXPECT_EQ(slot(3)[0], 0xFF12);
  EXPECT_EQ(slot(3)[1], kPastEnd);
  EXPECT_EQ(slot(kGlyphSlots - 1), uniform_glyph(kPastEnd));
  EXPECT_TRUE(system->font.loaded);
}

TEST_F(BareFont, EmptyAndTinyFilesAreBare) {
  // One is empty, one ends before the signature is complete, and one has a small x in it, so none
  // may be taken for FONTX2.
  for (std::string bytes : {std::string(), std::string("FONTX"), std::string("FONTx2abcd")}) {
    SCOPED_TRACE(bytes);
    system = std::make_unique<System>(services);
    TempFile font(bytes);
    EXPECT_EQ(load(font), -1);
    EXPECT_EQ(system->font.code_block_table, builtin_code_block_table());
    if (bytes.empty()) {
      EXPECT_EQ(slot(0), uniform_glyph(kPastEnd));
    } else {
      EXPECT_EQ(slot(0)[0], 'F' + 256 * 'O');  // read again from the start
    }
    EXPECT_EQ(slot(kGlyphSlots - 1), uniform_glyph(kPastEnd));
  }
}

using Fontx2 = FontLoadTest;

TEST_F(Fontx2, Height16WithTheBuiltinBlocksLoadsLikeABareFile) {
  Fontx2Font f{.blocks = builtin_blocks(), .glyphs = {.fill = GlyphFill::NUMBERED}};
  TempFile font(fontx2_bytes(f));
  EXPECT_EQ(load(font), -1);
  EXPECT_EQ(slot(986), numbered_glyph(986));
  EXPECT_EQ(slot(kGlyphSlots - 1), numbered_glyph(kGlyphSlots - 1));
  EXPECT_EQ(system->font.code_block_table, builtin_code_block_table());
  EXPECT_EQ(services.console, kLoadingMessage);
}

TEST_F(Fontx2, Height12FillsTwelveRowsAndLeavesTheRestZero) {
  // The block holds 17 codes, yet slots far beyond 17 are filled: the table does not limit how
  // many glyphs are read.
  Fontx2Font f{.height = 12, .blocks = {{0x8140, 0x8150}}, .glyphs = {.fill = GlyphFill::NUMBERED}};
  TempFile font(fontx2_bytes(f));
  EXPECT_EQ(load(font), -1);
  EXPECT_EQ(system->font.glyph_rows, 12);
  // Slot 0 alone would not show a wrong step between glyphs. A reader taking 16 words for each
  // glyph instead of 12 would be off from slot 1 on.
  for (int s : {0, 1, 5000, kGlyphSlots - 1}) {
    Glyph expected = numbered_glyph(s);
    for (size_t r = 12; r < 16; ++r) expected[r] = 0;
    EXPECT_EQ(slot(s), expected) << s;
  }
}

TEST_F(Fontx2, NameAndCodeFlagChangeNothing) {
  // The length is given because the literal holds a NUL, which would otherwise end the string
  // after one byte.
  Fontx2Font f{.name = std::string("\n\0FONTX2\n", 9),
               .code_flag = 0,
               .blocks = {{0xB0A1, 0xB0FE}},
               .glyphs = {.fill = GlyphFill::NUMBERED}};
  TempFile font(fontx2_bytes(f));
  EXPECT_EQ(load(font), -1);
  EXPECT_EQ(system->font.code_block_table[0].start, 0xB0A1);
  EXPECT_EQ(system->font.code_block_table[0].end, 0xB0FE);
  // A start of 0 ends the table, so the builtin blocks after the font's own are out of reach.
  EXPECT_EQ(system->font.code_block_table[1].start, 0);
  EXPECT_EQ(slot(7), numbered_glyph(7));
}

TEST_F(Fontx2, BlockCountZeroEmptiesTheTableAndStillReadsEveryGlyph) {
  Fontx2Font f{.blocks = {}, .glyphs = {.fill = GlyphFill::NUMBERED}};
  TempFile font(fontx2_bytes(f));
  EXPECT_EQ(load(font), -1);
  EXPECT_EQ(system->font.code_block_table[0].start, 0);
  EXPECT_EQ(system->font.code_block_table[0].end, 0);
  // In the builtin table 0x889F is slot 986; with no block to hold it, the lookup falls back to
  // slot 0.
  EXPECT_EQ(glyph_index(system->font.code_block_table, 0x889F), 0);
  EXPECT_EQ(slot(kGlyphSlots - 1), numbered_glyph(kGlyphSlots - 1));
}

TEST_F(Fontx2, A500CodeTableStillReads8224Glyphs) {
  // Codes are counted as plain 16-bit numbers: 0x8333 - 0x8140 + 1 = 0x1F4, which is 500. Glyphs
  // 500 to 599 have no code but are still stored.
  Fontx2Font f{.blocks = {{0x8140, 0x8333}}, .glyphs = {.fill = GlyphFill::NUMBERED, .count = 600}};
  TempFile font(fontx2_bytes(f));
  EXPECT_EQ(load(font), -1);
  EXPECT_EQ(slot(599), numbered_glyph(599));
  EXPECT_EQ(slot(600), uniform_glyph(kPastEnd));
}

TEST_F(Fontx2, BadSizesEndTheRunAfterTheLoadingMessage) {
  struct Case {
    uint8_t width, height;
    const char* message;
  };
  // Width must be exactly 16, while height only has an upper limit. 17 is the first height
  // refused, and 255 shows that a byte which is present counts as 255, not as -1.
  const Case cases[] = {
      {8, 16, "Font xsize must be 16dots\n"},
      {24, 16, "Font xsize must be 16dots\n"},
      {16, 17, "Font ysize must be less than 16dots\n"},
      {16, 255, "Font ysize must be less than 16dots\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // The services outlive each System, so console text from the case before would still be there.
    services.console.clear();
    system = std::make_unique<System>(services);
    TempFile font(
        fontx2_bytes({.width = c.width, .height = c.height, .blocks = {{0x8140, 0x8140}}}));
    EXPECT_EQ(load(font), 1);
    EXPECT_EQ(services.console, kLoadingMessage + c.message);
    EXPECT_FALSE(system->font.loaded);
    // The sizes are checked before any block is stored, so a refused font leaves the table as it
    // was.
    EXPECT_EQ(system->font.code_block_table, builtin_code_block_table());
  }
}

// A header cut short: every missing byte reads as -1, in 16-bit arithmetic.
TEST_F(Fontx2, ShortHeaders) {
  // Width, height, code flag and block count are bytes 14 to 17, and each block takes four bytes
  // from 18 on. The cuts below are placed by these offsets.
  std::string header = fontx2_bytes({.blocks = {{0x8140, 0x817E}, {0x8180, 0x81E3}}});
  const std::string through_name = header.substr(0, 14);

  {
    SCOPED_TRACE("width missing");
    TempFile font(through_name);
    EXPECT_EQ(load(font), 1);
    EXPECT_EQ(services.console, kLoadingMessage + "Font xsize must be 16dots\n");
  }
  {
    SCOPED_TRACE("height missing: no rows at all");
    system = std::make_unique<System>(services);
    TempFile font(header.substr(0, 15));
    EXPECT_EQ(load(font), -1);
    // A missing height is -1, which passes the upper limit; the row loop then never runs and the
    // slots stay zero.
    EXPECT_EQ(system->font.glyph_rows, -1);
    EXPECT_EQ(slot(0), Glyph{});
    EXPECT_EQ(system->font.code_block_table[0].start, 0);
  }
  {
    SCOPED_TRACE("count missing: empty table");
    system = std::make_unique<System>(services);
    TempFile font(header.substr(0, 17));
    EXPECT_EQ(load(font), -1);
    EXPECT_EQ(system->font.code_block_table[0].start, 0);
    // Only the end mark in entry 0 is written. The entries behind it keep their builtin values but
    // are not reached.
    EXPECT_EQ(system->font.code_block_table[1], builtin_code_block_table()[1]);
    EXPECT_EQ(slot(0), uniform_glyph(kPastEnd));
  }
  {
    SCOPED_TRACE("codes cut: one byte, then none");
    system = std::make_unique<System>(services);
    TempFile font(header.substr(0, 18 + 4 + 1));  // block 1 keeps only its first byte
    EXPECT_EQ(load(font), -1);
    const CodeBlockTable& table = system->font.code_block_table;
    EXPECT_EQ(table[0].start, 0x8140);
    // The byte left is the low half of 0x8180: 0x80 + 256 * -1 = -128, or 0xFF80.
    EXPECT_EQ(table[1].start, 0xFF80);
    EXPECT_EQ(table[1].end, kPastEnd);
    // The end mark goes after the two blocks the header counts, even though the second was cut.
    EXPECT_EQ(table[2].start, 0);
  }
}

// A font that holds fewer glyphs than its table reaches, or ends in its
// header, still loads; one line after the loading message says so.
TEST_F(FontLoadTest, ShortFontIsReportedInOneLineAndStillLoads) {
  std::vector<CodeBlock> five_hundred = {{0x8140, 0x8333}};
  auto fontx2 = [&](int glyphs, uint8_t height = 16) {
    return fontx2_bytes({.height = height,
                         .blocks = five_hundred,
                         .glyphs = {.fill = GlyphFill::NUMBERED, .count = glyphs}});
  };
  struct Case {
    const char* what;
    std::string bytes;
    std::string report;  // after the name; empty: no line
  };
  const std::string full_bare = bare_font_bytes({.fill = GlyphFill::NUMBERED});
  // A glyph of 16 rows is 32 bytes, and a part of one does not count as there. A bare file is
  // measured against all 8224 slots, a FONTX2 file against the 500 codes of its table. Cutting at
  // 20 leaves only the start code of the block.
  const Case cases[] = {
      {"whole bare file", full_bare, ""},
      {"bare, 3 glyphs and a byte", full_bare.substr(0, 3 * 32 + 1),
       ": 3 of its 8224 glyphs are there"},
      {"empty file", "", ": 0 of its 8224 glyphs are there"},
      {"FONTX2 as many glyphs as codes", fontx2(500), ""},
      {"FONTX2 of height 12", fontx2(500, 12), ""},
      {"FONTX2 one glyph short", fontx2(499), ": 499 of its 500 glyphs are there"},
      {"FONTX2 without its height", fontx2(500).substr(0, 15), ", in its header"},
      {"FONTX2 cut in its table", fontx2(500).substr(0, 20), ", in its header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    services.console.clear();
    system = std::make_unique<System>(services);
    TempFile font(c.bytes);
    EXPECT_EQ(load(font), -1);
    std::string line =
        c.report.empty() ? "" : "Font file '" + font.path() + "' ends early" + c.report + "\n";
    EXPECT_EQ(services.console, kLoadingMessage + line);
    EXPECT_TRUE(system->font.loaded);
  }
}

// A file whose reads fail reads as EOF from then on, as a short one does:
// it must not load as a short font.
TEST_F(FontLoadTest, FontThatCantBeReadEndsTheRunAfterTheLoadingMessage) {
  use_font(*system, "/proc/self/mem");  // regular, but every read fails with EIO
  EXPECT_EQ(load(), 1);
  EXPECT_EQ(services.console,
            kLoadingMessage + "Can't read font file '/proc/self/mem': Input/output error\n");
  EXPECT_FALSE(system->font.loaded);
}

// A stream that gives `bytes`, then fails.
struct FailingStream {
  std::string bytes;
  // Next byte to give; once it equals the size, each read fails until a seek moves it back.
  size_t at = 0;
};

ssize_t read_then_fail(void* cookie, char* buffer, size_t size) {
  auto& stream = *static_cast<FailingStream*>(cookie);
  if (stream.at == stream.bytes.size()) {
    // Returning -1 sets the stream's error flag. Returning 0 would mean end of file, and the test
    // would then only see a short font.
    errno = EIO;
    return -1;
  }
  size_t n = std::min(size, stream.bytes.size() - stream.at);
  std::memcpy(buffer, stream.bytes.data() + stream.at, n);
  stream.at += n;
  return static_cast<ssize_t>(n);
}

// A bare file is read again from its start after the signature check, so the stream must be able
// to seek. After the rewind the same bytes come again and the failure recurs at the same place.
int rewind_stream(void* cookie, off64_t* offset, int whence) {
  if (whence != SEEK_SET) return -1;
  static_cast<FailingStream*>(cookie)->at = static_cast<size_t>(*offset);
  return 0;
}

TEST(ReadFontFile, AReadThatFailsAnywhereIsNoShortFile) {
  const std::string header = fontx2_bytes({.blocks = {{0x8140, 0x8140}}}).substr(0, 18 + 4);
  // The cut header would otherwise show as a width of -1. The 40 glyph bytes hold the single glyph
  // the table needs plus 8 more, so counting glyphs alone would find nothing missing.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"at the start", ""},
      {"in the FONTX2 header (else a bad width)", header.substr(0, 10)},
      {"in the FONTX2 glyphs", header + std::string(40, '\x11')},
      {"in the bare glyphs", std::string(1000, '\x22')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FailingStream stream{c.bytes};
    std::FILE* file = fopencookie(&stream, "rb", {read_then_fail, nullptr, rewind_stream, nullptr});
    ASSERT_NE(file, nullptr);
    auto font = std::make_unique<FontRecords>();
    EXPECT_EQ(read_font_file(file, *font), FontFileResult::UNREADABLE);
    // Closed here while `stream` is still in scope, since the file's cookie points to it.
    std::fclose(file);
  }
}

}  // namespace
}  // namespace vokri::testing
