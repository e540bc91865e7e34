#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "font/find_font.h"
#include "font/font.h"
#include "font/font_file.h"
#include "machine/services.h"

namespace vokri {

namespace {

// Shift_JIS.
constexpr std::string_view kNotFound =
    " \x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\n";  // " が見つかりません"
constexpr std::string_view kLoading =
    "\x83\x74\x83\x48\x83\x93\x83\x67\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x92\x86\x81\x42"
    "\x82\xbf\x82\xe5\x82\xc1\x82\xc6\x91\xd2\x82\xc1\x82\xbd\x82\xc1\x82\xc4\x82\xe2"
    "\x82\x9f\x81\x42\n";  // "フォント読み込み中。ちょっと待ったってやぁ。"
constexpr std::string_view kBadWidth = "Font xsize must be 16dots\n";
constexpr std::string_view kBadHeight = "Font ysize must be less than 16dots\n";

bool is_directory(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

[[noreturn]] void fail(Services& services, std::string_view message) {
  console_print(services, message);
  end_program(services, 1);
}

OwnedFile open_regular(const std::string& path) {
  if (!is_regular_file(path)) return nullptr;
  return OwnedFile(std::fopen(path.c_str(), "rb"));
}

OwnedFile open_font(Services& services, const std::string& name) {
  if (OwnedFile file = open_regular(name)) return file;
  if (auto found = find_font(services, name)) return open_regular(*found);
  return nullptr;
}

// A short file loads as ever (rows past its end read as 0xFF 0xFE), but the
// user learns why the Hangul shows as blocks before the screen opens.
void report_short_font(const Font& font, std::FILE* file, FontFileResult result) {
  std::fseek(file, 0, SEEK_END);
  long size = std::ftell(file);
  // 17 is 6 signature bytes, 8 name bytes, then width, height and code flag. In a file of 17 bytes
  // or fewer getc gives -1, not a count.
  std::fseek(file, 17, SEEK_SET);  // the FONTX2 block count
  int block_count = std::getc(file);
  FontExtent extent =
      font_extent(size > 0 ? static_cast<uintmax_t>(size) : 0, result, block_count, font.records);
  if (!extent.short_of_glyphs()) return;
  std::string line = "Font file '" + std::string(font.font_file_name) + "' ends early";
  if (extent.header_cut) {
    line += ", in its header\n";
  } else {
    line += ": " + std::to_string(extent.held) + " of its " + std::to_string(extent.wanted) +
            " glyphs are there\n";
  }
  console_print(font.services, line);
}

}  // namespace

void load_font(const Font& font) {
  std::string name(font.font_file_name);
  OwnedFile file = open_font(font.services, name);
  if (!file) {
    // A directory is found by no search, but the user named something that
    // is there: say why it can't be a font rather than that it is missing.
    if (is_directory(name)) {
      fail(font.services,
           "Can't read font file '" + name + "': " + file_error_reason(EISDIR) + "\n");
    }
    console_print(font.services, name);
    fail(font.services, kNotFound);
  }
  console_print(font.services, kLoading);
  FontFileResult result = read_font_file(file.get(), font.records);
  if (result == FontFileResult::UNREADABLE) {
    fail(font.services, "Can't read font file '" + name + "': " + file_error_reason(errno) + "\n");
  }
  if (result == FontFileResult::BAD_WIDTH) fail(font.services, kBadWidth);
  if (result == FontFileResult::BAD_HEIGHT) fail(font.services, kBadHeight);
  report_short_font(font, file.get(), result);
  file.reset();
  font.records.block_index = index_blocks(font.records.code_block_table);
  font.records.loaded = true;
}

}  // namespace vokri
