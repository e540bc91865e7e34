// vokri-preview's stream reader and renderer over any bytes, as either
// printer or with the kind told from the stream.
//
// Input: one byte of set-up, then the printer stream. Its low two bits pick
// the kind (0 and 3: told from the stream, 1: ESC/P, 2: PC-PR201), the next
// two the form (the default letter page and three small ones, so that a
// short stream can fill many pages quickly); bit 4 also writes the first
// page of a small form as PNG and PDF to /dev/null. A letter page costs
// milliseconds: a run stops after kMaxLetterPages of them, as a stream of
// form feeds would otherwise time out. The printer fonts are unpacked once
// into a temporary directory: a run opens them afresh, and inflating them
// took much of its time.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <span>
#include <sstream>
#include <string>

#include "fuzz/fuzz_support.h"
#include "preview/preview.h"

namespace {

using vokri::preview::PageImage;
using vokri::preview::PrinterKind;

constexpr int kMaxLetterPages = 50;

struct EnoughPages {};

struct Form {
  double width_in;
  double length_in;
};
constexpr Form kForms[] = {{8.5, 11.0}, {1.0, 1.0}, {8.5, 0.5}, {0.1, 3.0}};

std::string& font_dir() {
  static std::string dir;
  return dir;
}

// FreeType reads an unpacked font under its packed name as well.
void unpack_fonts() {
  const char* const kFonts[] = {"12x24rk.pcf.gz", "jiskan24.pcf.gz"};
  std::string dir = vokri::fuzz::write_temp_file("unpacked", "");
  dir.resize(dir.rfind('/'));
  for (const char* name : kFonts) {
    std::string command = std::string("gzip -dc /usr/share/fonts/X11/misc/") + name + " > " + dir +
                          "/" + name + " 2>/dev/null";
    if (std::system(command.c_str()) != 0) return;
  }
  font_dir() = dir;
}

vokri::preview::PreviewOptions options_from(uint8_t setup) {
  vokri::preview::PreviewOptions options;
  options.font_dir = font_dir();
  if ((setup & 3) == 1) options.kind = PrinterKind::escp;
  if ((setup & 3) == 2) options.kind = PrinterKind::pr201;
  const Form& form = kForms[(setup >> 2) & 3];
  options.page_width_in = form.width_in;
  options.page_length_in = form.length_in;
  return options;
}

// Every page has the form's size at the printer's dpi, and comes in order.
void check_page(const PageImage& page, int number, int expected_number, int dpi) {
  if (number != expected_number) vokri::fuzz::fail("page numbers out of order");
  if (page.dpi != dpi || page.width <= 0 || page.height <= 0) vokri::fuzz::fail("page size");
  if (page.stride != (page.width + 7) / 8 ||
      page.bits.size() != static_cast<size_t>(page.stride) * page.height) {
    vokri::fuzz::fail("page raster");
  }
}

// Each kind of unknown or truncated command is told once, at an offset
// inside the stream.
void check_report(const std::string& report, size_t stream_size) {
  std::set<std::string> told;
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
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

void write_page(const PageImage& page, vokri::preview::PdfWriter& pdf) {
  std::string error = vokri::preview::write_page_png("/dev/null", page);
  if (!error.empty()) vokri::fuzz::fail("PNG: " + error);
  pdf.add_page(page);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  unpack_fonts();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  auto options = options_from(data[0]);
  std::span<const uint8_t> stream(data + 1, size - 1);
  PrinterKind kind =
      options.kind
          ? *options.kind
          : vokri::preview::detect_kind(stream.first(std::min<size_t>(stream.size(), 4096)));
  int dpi = vokri::preview::device_dpi(kind);
  bool letter = ((data[0] >> 2) & 3) == 0;
  bool write = (data[0] & 0x10) != 0 && !letter;
  vokri::preview::PdfWriter pdf("/dev/null");
  int pages = 0;
  auto sink = [&](const PageImage& page, int number) {
    check_page(page, number, ++pages, dpi);
    if (write && number == 1) write_page(page, pdf);
    if (letter && pages == kMaxLetterPages) throw EnoughPages{};
  };
  std::istringstream in(std::string(stream.begin(), stream.end()));
  std::ostringstream report;
  try {
    int count = vokri::preview::render_stream(in, options, sink, report);
    if (count != pages || count < 1) vokri::fuzz::fail("page count " + std::to_string(count));
  } catch (const EnoughPages&) {
  }
  check_report(report.str(), stream.size());
  std::string error = pdf.close();
  if (!error.empty()) vokri::fuzz::fail("PDF: " + error);
  return 0;
}
