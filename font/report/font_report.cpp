/*
 * Turns a command line into a request, and a request into a printed account of a font file and,
 * when asked, one glyph drawn as text. font_report checks and opens the file, then describe runs
 * the loader's own read_font_file on fresh FontRecords, so the report follows what that reader
 * leaves there. A lookup is drawn from the same records, and only after describe returns 0, since
 * a refused font has no filled glyph store. What is found in the font goes to standard output, a
 * failure to open or read it to standard error.
 */
#include "font/report/font_report.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "font/find_font.h"
#include "font/font.h"
#include "font/font_file.h"
#include "machine/services.h"
#include "text/text.h"

namespace vokri {

// The 8223 is kGlyphSlots - 1 written out, the limit that parse_font_report_arguments enforces, so
// the two have to change together.
const char kFontReportUsage[] =
    "usage: vokri-font [--slot N | --code 0xXXXX | --ks 0xXXXX] FILE\n"
    "  FILE alone: FONTX2 or bare, the header, the block table and the\n"
    "  number of glyphs the file holds.\n"
    "  --slot N       draw glyph slot N (0 to 8223)\n"
    "  --code 0xXXXX  draw the glyph of a Shift_JIS-form code, through the\n"
    "                 file's block table (the built-in one for a bare file)\n"
    "  --ks 0xXXXX    the same for a KS C 5601 code in EUC form (0xB0A1 is\n"
    "                 the first Hangul syllable)\n"
    "  The option may stand before or after FILE.\n"
    "Exit status: 0 the font is usable, 1 refused or unreadable, 2 bad arguments.\n";

namespace {

using Lookup = FontReportRequest::Lookup;
using Request = FontReportRequest;

// Six bytes of signature, eight of name, then one each for width, height, code flag and block
// count; the block table follows.
constexpr int kHeaderBytes = 18;

const std::string& shown_name(const Request& request) {
  return request.shown_file.empty() ? request.file : request.shown_file;
}

// Base 0 lets strtoul take 0x as hexadecimal and a leading 0 as octal: "0x10" is 16, "010" is 8. A
// leading sign is turned away first because strtoul would accept "-1" and negate it. Trailing
// characters, overflow and values above max give nothing.
std::optional<uint32_t> parse_number(const std::string& text, uint32_t max) {
  if (text.empty() || text[0] == '-' || text[0] == '+') return std::nullopt;
  errno = 0;
  char* end = nullptr;
  unsigned long value = std::strtoul(text.c_str(), &end, 0);
  if (errno != 0 || *end != '\0' || value > max) return std::nullopt;
  return static_cast<uint32_t>(value);
}

std::string printable_name(const unsigned char* name) {
  std::string text;
  for (int i = 0; i < 8; ++i) {
    unsigned char c = name[i];
    if (c >= 0x20 && c < 0x7F) {
      text.push_back(static_cast<char>(c));
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", c);
      text += escape;
    }
  }
  return text;
}

// A start of 0 ends the table; the size test stops the count in a table with no such entry.
int block_count(const CodeBlockTable& table) {
  int count = 0;
  while (count < static_cast<int>(table.size()) && table[static_cast<size_t>(count)].start != 0) {
    ++count;
  }
  return count;
}

void print_block_table(const CodeBlockTable& table) {
  uint16_t slot = 0;
  uint32_t codes = 0;
  for (int k = 0; k < block_count(table); ++k) {
    const CodeBlock& block = table[static_cast<size_t>(k)];
    // 16-bit arithmetic as in the lookup: 8140-817E gives 63, so the next block starts 63 slots
    // on. A block with its end below its start still moves the slots: 8150-814E gives 65535, which
    // sets the next block one slot back.
    auto size = static_cast<uint16_t>(block.end - block.start + 1);
    std::printf("  %3d  %04X-%04X  %5u codes  from slot %u%s\n", k, block.start, block.end, size,
                slot, block.end < block.start ? "  (end below start: never matches)" : "");
    slot = static_cast<uint16_t>(slot + size);
    // Summed in 32 bits, unlike slot, so the total can pass 65535 without wrapping.
    codes += size;
  }
  std::printf("  codes in the table: %u%s\n", codes,
              codes > static_cast<uint32_t>(kGlyphSlots)
                  ? " (more than the 8224 slots: the excess codes show slot 0)"
                  : "");
}

void print_glyph_count(uintmax_t data_bytes, int rows) {
  if (rows <= 0) {
    std::printf("glyphs: height %d, so no rows are read; every glyph is blank\n", rows);
    return;
  }
  uintmax_t glyph_bytes = 2u * static_cast<uintmax_t>(rows);
  // Whole glyphs: at 16 rows a glyph takes 32 bytes, so 100 bytes hold 3 and the 4 left over don't
  // count as a glyph.
  uintmax_t held = data_bytes / glyph_bytes;
  std::printf("glyphs in the file: %ju of the %d read", held, kGlyphSlots);
  if (held < static_cast<uintmax_t>(kGlyphSlots)) {
    std::printf("; rows from slot %ju on lie past the end and read as 0xFF 0xFE", held);
  } else if (data_bytes > glyph_bytes * kGlyphSlots) {
    std::printf("; %ju bytes after them are not read", data_bytes - glyph_bytes * kGlyphSlots);
  }
  std::printf("\n");
}

// The line vokri prints before its screen for a file short of glyphs.
void print_shortfall(const FontExtent& extent) {
  if (!extent.short_of_glyphs()) return;
  if (extent.header_cut) {
    std::printf("vokri warns: the file ends early, in its header\n");
  } else {
    std::printf("vokri warns: the file ends early, %d of its %d glyphs are there\n", extent.held,
                extent.wanted);
  }
}

// What vokri's loader reads from the file, and the report on it.
int describe(const Request& request, std::FILE* file, FontRecords& font, uintmax_t size) {
  // Kept apart because read_font_file skips the name and the code flag without storing them. It
  // rewinds first, so reading here does not shift what it sees.
  unsigned char header[kHeaderBytes] = {};
  size_t got = std::fread(header, 1, sizeof header, file);
  FontFileResult result = read_font_file(file, font);
  if (result == FontFileResult::UNREADABLE) {
    std::fprintf(stderr, "vokri-font: %s: %s\n", shown_name(request).c_str(), std::strerror(errno));
    return 1;
  }
  if (result == FontFileResult::BARE) {
    std::printf("%s: bare glyph file (no FONTX2 header), %ju bytes\n", shown_name(request).c_str(),
                size);
    std::printf("block table: the built-in KS C 5601 order, %d blocks\n",
                block_count(font.code_block_table));
    print_glyph_count(size, 16);
    print_shortfall(font_extent(size, result, -1, font));
    return 0;
  }
  std::printf("%s: FONTX2 font file, %ju bytes\n", shown_name(request).c_str(), size);
  std::printf("name       \"%s\"\n", printable_name(header + 6).c_str());
  // The zeroed header can't tell a byte of 0 from one past the end of the file; the count of bytes
  // read can.
  auto field = [&](size_t offset) {
    return offset < got ? std::to_string(header[offset]) : "missing";
  };
  std::printf("width      %s\n", field(14).c_str());
  std::printf("height     %s\n", field(15).c_str());
  std::printf("code flag  %s\n", field(16).c_str());
  std::printf("blocks     %s\n", field(17).c_str());
  // The fields are already printed, so the value behind a refusal is on view. A file that ends
  // before its width byte lands here too, as EOF is not 16.
  if (result == FontFileResult::BAD_WIDTH) {
    std::printf("vokri refuses it: Font xsize must be 16dots\n");
    return 1;
  }
  if (result == FontFileResult::BAD_HEIGHT) {
    std::printf("vokri refuses it: Font ysize must be less than 16dots\n");
    return 1;
  }
  std::printf("block table:\n");
  print_block_table(font.code_block_table);
  int count = got > 17 ? header[17] : 0;
  uintmax_t data_start = kHeaderBytes + 4u * static_cast<uintmax_t>(count);
  // The sizes are unsigned: without the test, a file ending inside its header or table would wrap
  // to a huge byte count. With 2 blocks the glyphs start at byte 26.
  print_glyph_count(size > data_start ? size - data_start : 0, font.glyph_rows);
  print_shortfall(font_extent(size, result, got > 17 ? header[17] : -1, font));
  return 0;
}

void draw_glyph(const Glyph& glyph) {
  for (uint16_t row : glyph) {
    char line[17];
    for (int x = 0; x < 16; ++x) {
      // The low byte holds the left eight dots, so a row of 0x0180 draws its first and its last
      // dot.
      unsigned byte = x < 8 ? (row & 0xFFu) : (row >> 8u);
      line[x] = (byte >> (7 - x % 8)) & 1u ? '#' : '.';
    }
    line[16] = '\0';
    std::printf("%s\n", line);
  }
}

// Needed beside glyph_index, whose 0 means either slot 0 or a code in no block.
bool in_table(const CodeBlockTable& table, uint16_t code) {
  for (int k = 0; k < block_count(table); ++k) {
    const CodeBlock& block = table[static_cast<size_t>(k)];
    if (block.start <= code && code <= block.end) return true;
  }
  return false;
}

void show_lookup(const Request& request, const FontRecords& font) {
  int slot = static_cast<int>(request.value);
  if (request.lookup != Lookup::SLOT) {
    auto code = static_cast<uint16_t>(request.value);
    if (request.lookup == Lookup::KS) {
      uint16_t lead = static_cast<uint16_t>(request.value >> 8);
      uint16_t trail = static_cast<uint16_t>(request.value & 0xFF);
      ks_to_sjis(lead, trail);
      code = static_cast<uint16_t>(lead * 256u + trail);
      std::printf("KS C 5601 0x%04X is code 0x%04X\n", request.value, code);
    }
    // Walks the table itself: read_font_file replaces the table of a FONTX2 file but leaves
    // block_index made from the built-in one, so the FontRecords overload would mix the two.
    slot = glyph_index(font.code_block_table, code);
    std::printf("code 0x%04X: %sslot %d%s\n", code,
                in_table(font.code_block_table, code) ? "" : "in no block, shown as ", slot,
                slot >= kGlyphSlots ? ", past the store: shown as slot 0" : "");
  }
  std::printf("slot %d:\n", slot);
  draw_glyph(glyph_at(font, slot));
}

}  // namespace

std::optional<FontReportRequest> parse_font_report_arguments(const std::vector<std::string>& args) {
  Request request;
  bool named = false;
  std::string option, number;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (word == "--slot" || word == "--code" || word == "--ks") {
      // The word after an option is taken as its number whatever it looks like; parse_number
      // refuses it later if it is another option. A second option is refused here.
      if (!option.empty() || i + 1 == args.size()) return std::nullopt;
      option = word;
      // A lone "-" is not an option and passes as a file name.
      number = args[++i];
    } else if (word.size() > 1 && word[0] == '-') {
      return std::nullopt;
    } else if (named) {
      return std::nullopt;
    } else {
      request.file = word;
      named = true;
    }
  }
  if (!named) return std::nullopt;
  if (option.empty()) return request;
  request.lookup = option == "--slot"   ? Lookup::SLOT
                   : option == "--code" ? Lookup::CODE
                                        : Lookup::KS;
  uint32_t max = request.lookup == Lookup::SLOT ? kGlyphSlots - 1 : 0xFFFF;
  auto value = parse_number(number, max);
  if (!value) return std::nullopt;
  if (request.lookup == Lookup::KS) {
    unsigned lead = *value >> 8, trail = *value & 0xFF;
    // Both bytes must lie in A1-FE before show_lookup hands them to ks_to_sjis: 0xB0A1 passes,
    // 0xB07F does not.
    if (lead < 0xA1 || lead > 0xFE || trail < 0xA1 || trail > 0xFE) return std::nullopt;
  }
  request.value = *value;
  return request;
}

int font_report(const FontReportRequest& request) {
  std::error_code error;
  // A missing file goes on to fopen, whose errno then gives the reason.
  if (std::filesystem::exists(request.file, error) && !is_regular_file(request.file)) {
    std::fprintf(stderr, "vokri-font: %s: not a regular file\n", shown_name(request).c_str());
    return 1;
  }
  OwnedFile file(std::fopen(request.file.c_str(), "rb"));
  if (!file) {
    std::fprintf(stderr, "vokri-font: %s: %s\n", shown_name(request).c_str(), std::strerror(errno));
    return 1;
  }
  uintmax_t size = std::filesystem::file_size(request.file, error);
  // On the heap, as the glyph store alone takes 8224 * 32 = 263168 bytes.
  auto font = std::make_unique<FontRecords>();
  // On an error file_size returns the largest uintmax_t, which would pass for a full file, so 0
  // stands in for it.
  int status = describe(request, file.get(), *font, error ? 0 : size);
  if (status == 0 && request.lookup != Lookup::NONE) {
    std::printf("\n");
    show_lookup(request, *font);
  }
  return status;
}

}  // namespace vokri
