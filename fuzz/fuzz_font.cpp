// A font file, raw or behind a FONTX2 header, as the system loads it for
// viewing and for both printers, and as vokri-font reports on it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "font/report/font_report.h"
#include "fuzz/fuzz_support.h"

namespace {

// Hangul of every kind the font is asked for: marked Shift_JIS-form codes,
// KS C 5601 as EUC, codes at and past the ends of the built-in blocks.
constexpr std::string_view kText =
    "[:\x88\x61\x88\x62\x9c\x41\xd3\xbd\xff\xff:] kana \x82\xa0 {\x88\x61}\n"
    "\xb0\xa1\xb0\xa2\xc8\xfe\xa1\xa1\xfe\xfe\xa4\xa1 ascii\n"
    "\x89\x41\x8b\x61\xd3\xb7\xd8\x31\xe0\x31\xf9\xfe\n";

using Lookup = vokri::FontReportRequest::Lookup;

int report(const std::string& path, Lookup lookup, uint32_t value) {
  return vokri::font_report({path, lookup, value, ""});
}

void system_run(const std::string& font, std::vector<std::string> words, const char* keys) {
  vokri::fuzz::WholeRunSetup setup;
  // A small screen: the font, not the console, is what is fuzzed here.
  setup.pc.columns = 40;
  setup.pc.rows = 6;
  setup.words = std::move(words);
  setup.words.push_back("-f" + font);
  setup.keys = vokri::fuzz::parse_keys_leniently(keys);
  setup.stdin_bytes = std::string(kText);
  vokri::fuzz::run_whole(setup);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // vokri-font's report is not what is looked at here.
  return std::freopen("/dev/null", "w", stdout) ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = vokri::fuzz::write_temp_file(
      "font.fnt", std::string_view(reinterpret_cast<const char*>(data), size));
  int code = report(path, Lookup::NONE, 0);
  if (code != 0 && code != 1) vokri::fuzz::fail("vokri-font gave " + std::to_string(code));
  if (code == 0) {
    report(path, Lookup::CODE, 0x8861);
    report(path, Lookup::KS, 0xC8FE);
    report(path, Lookup::SLOT, 8223);
  }
  system_run(path, {"-kw"}, "snap t snap F2 snap Esc");
  system_run(path, {"-ks"}, "snap Esc");
  system_run(path, {"-e", "-an"}, "");
  system_run(path, {"-2", "-ks"}, "");
  return 0;
}
