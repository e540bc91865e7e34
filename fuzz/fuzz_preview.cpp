// vokri-preview's whole command over any input: its words (options, page
// and paper sizes, the page cap) and the printer stream, rendered into
// outputs in a temporary directory.
//
// Input: the first line holds the command's words; the rest is the stream.
// The words are parsed as the program parses them; then the outputs are
// put in the temporary directory (a --pdf or --png word, "-" too, names a
// file there; the input's word, if the same as the PDF's, names the same
// file), a named input is the stream written to a file, "-" or none reads
// it from memory, and the fonts are the ones unpacked once at the start.
// So that a run stays short, the page cap is at most kMaxPages, and a form
// of more than kMaxFormDots dots is only parsed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "fuzz/fuzz_support.h"
#include "preview/preview.h"

namespace {

constexpr int64_t kMaxPages = 6;
constexpr double kMaxFormDots = 24e6;

std::string& work_dir() {
  static std::string dir;
  return dir;
}

std::string& font_dir() {
  static std::string dir;
  return dir;
}

// FreeType reads an unpacked font under its packed name as well.
void unpack_fonts() {
  const char* const kFonts[] = {"12x24rk.pcf.gz", "jiskan24.pcf.gz"};
  std::string dir = vokri::fuzz::write_temp_file("unpacked", "");
  dir.resize(dir.rfind('/'));
  work_dir() = dir + "/out";
  std::filesystem::create_directories(work_dir());
  for (const char* name : kFonts) {
    std::string command = std::string("gzip -dc /usr/share/fonts/X11/misc/") + name + " > " + dir +
                          "/" + name + " 2>/dev/null";
    if (std::system(command.c_str()) != 0) return;
  }
  font_dir() = dir;
}

// Each kind of unknown or truncated command is told once, at an offset
// inside the stream.
void check_report(const std::string& report, size_t stream_size) {
  std::set<std::string> told;
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("vokri-preview: ", 0) != 0) vokri::fuzz::fail("not ours: " + line);
    size_t at = line.find(" at offset ");
    if (at != std::string::npos) {
      size_t digits = at + 11, end = line.find_first_not_of("0123456789", digits);
      if (std::stoull(line.substr(digits, end - digits)) > stream_size) {
        vokri::fuzz::fail("offset past the end: " + line);
      }
      line.erase(at, end - at);
    }
    if (!told.insert(line).second) vokri::fuzz::fail("told twice: " + line);
  }
}

void check_outputs(const vokri::preview::PreviewCommand& command, int code) {
  int pngs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(work_dir()))
    pngs += entry.path().extension() == ".png";
  if (pngs > command.options.max_pages) vokri::fuzz::fail("more pages than the cap");
  if (code != 0 || command.pdf_path.empty()) return;
  std::string pdf;
  std::ifstream(command.pdf_path, std::ios::binary) >> pdf;
  if (pdf.rfind("%PDF-", 0) != 0) vokri::fuzz::fail("no PDF written");
  if (command.png_pattern.empty() == (pngs > 0)) vokri::fuzz::fail("PNG pages");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  unpack_fonts();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view all(reinterpret_cast<const char*>(data), size);
  auto pieces = vokri::fuzz::split_lines(all, 1);
  std::vector<std::string> words = vokri::fuzz::split_words(pieces.empty() ? "" : pieces[0]);
  std::string_view stream = pieces.size() > 1 ? pieces[1] : std::string_view();
  using namespace vokri::preview;
  PreviewCommand command = parse_preview_command(words);
  if (!command.error.empty() || command.help) return 0;

  // The outputs and the input, in the work directory.
  std::string dir = work_dir();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::string pdf_word = command.pdf_path;
  if (!command.pdf_path.empty()) command.pdf_path = dir + "/out.pdf";
  if (!command.png_pattern.empty())
    command.png_pattern =
        dir + (command.png_pattern.find("%d") != std::string::npos ? "/p-%d.png" : "/page.png");
  bool from_memory = command.input.empty() || command.input == "-";
  if (!from_memory) {
    command.input = command.input == pdf_word ? command.pdf_path : dir + "/stream.prn";
    std::ofstream(command.input, std::ios::binary) << stream;
  }
  command.options.font_dir = font_dir();
  command.options.max_pages = std::min(command.options.max_pages, kMaxPages);
  if (command.options.page_width_in * command.options.page_length_in * 360 * 360 > kMaxFormDots)
    return 0;

  std::istringstream in{std::string(stream)};
  std::ostringstream report;
  int code = run_preview(command, report, from_memory ? &in : nullptr);
  if (code != 0 && code != 1 && code != 2) vokri::fuzz::fail("exit code " + std::to_string(code));
  check_report(report.str(), stream.size());
  check_outputs(command, code);
  return 0;
}
