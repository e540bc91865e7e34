// A font file as vokri reads it, reported for a person: the kind, the
// header, the block table and the glyphs held, or one glyph drawn in '#'
// and '.'. The whole of vokri-font but its main.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vokri {

struct FontReportRequest {
  enum class Lookup { NONE, SLOT, CODE, KS };
  std::string file;
  Lookup lookup = Lookup::NONE;
  uint32_t value = 0;  // the slot, or the code in Shift_JIS or KS C 5601 form
  // The file's name as the report shows it: a name may hold a terminal's
  // controls, and the main knows the terminal. Empty: `file` itself.
  std::string shown_file;
};

extern const char kFontReportUsage[];

// The words after the program's name: FILE and at most one of --slot N,
// --code 0xXXXX, --ks 0xXXXX, in either order. Nothing when they are no
// such request. A name that starts with '-' is given as ./-name.
std::optional<FontReportRequest> parse_font_report_arguments(const std::vector<std::string>& args);

// Prints the report on standard output, a file that can't be read on
// standard error. The exit status: 0 when vokri would load the font, 1 when
// it would refuse it or the file can't be read.
int font_report(const FontReportRequest& request);

}  // namespace vokri
