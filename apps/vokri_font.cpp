// vokri-font: looks into a Hangul font file the way vokri reads it.
//
//   vokri-font FILE                 kind, header, block table, glyphs held
//   vokri-font --slot N FILE        glyph N drawn in '#' and '.'
//   vokri-font --code 0xXXXX FILE   the glyph of a Shift_JIS-form code
//   vokri-font --ks 0xXXXX FILE     the glyph of a KS C 5601 (EUC) code
// (the option before or after FILE)
//
// Exit status: 0 when vokri would load the font, 1 when it would refuse it or
// the file can't be read, 2 for bad arguments.
#include <langinfo.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "font/report/font_report.h"
#include "machine/host/common/charset.h"

namespace {

// A report that never reached its reader is no success.
int flushed(int status) {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
  std::fprintf(stderr, "vokri-font: can't write to standard output: %s\n", std::strerror(errno));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
    std::fputs(vokri::kFontReportUsage, stdout);
    return flushed(0);
  }
  auto request = vokri::parse_font_report_arguments({argv + 1, argv + argc});
  if (!request) {
    std::fputs(vokri::kFontReportUsage, stderr);
    return 2;
  }
  bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  request->shown_file = vokri::terminal_safe_text(request->file, utf8);
  return flushed(vokri::font_report(*request));
}
