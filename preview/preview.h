// Print preview: an ESC/P or PC-PR201 24-pin printer stream rendered as the
// pages that would come out of the printer, as PNG pictures and one PDF.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vokri::preview {

enum class PrinterKind { escp, pr201 };

// Dots per inch of the page raster, the same both ways: 360 for ESC/P (its
// finest head step), 160 for the PC-PR201 (its pin pitch).
int device_dpi(PrinterKind kind);

// The kind from the stream's first commands; ESC/P when nothing tells.
PrinterKind detect_kind(std::span<const uint8_t> start);

// One page of dots: 1 bit a dot, 1 is ink, rows top to bottom, the leftmost
// dot of a byte in its most significant bit.
struct PageImage {
  int width = 0;
  int height = 0;
  int dpi = 0;
  int stride = 0;
  std::vector<uint8_t> bits;

  bool dot(int x, int y) const {
    return (bits[static_cast<size_t>(y) * stride + x / 8] >> (7 - x % 8)) & 1;
  }
};

struct PreviewOptions {
  std::optional<PrinterKind> kind;
  double page_width_in = 8.5;
  double page_length_in = 11.0;  // the printers' default form length
  std::string font_dir;          // empty: the X11 misc fonts of the system
};

// Called with each page as soon as it is complete (numbered from 1); the
// image is reused for the next page afterwards.
using PageSink = std::function<void(const PageImage& page, int number)>;

// Renders the whole stream; unknown and truncated commands are reported on
// `report`, each kind once. Returns the number of pages.
int render_stream(std::istream& in, const PreviewOptions& options, const PageSink& sink,
                  std::ostream& report);

// Writes one page as a 1-bit PNG at the page's dpi; returns an error or "".
std::string write_page_png(const std::string& path, const PageImage& page);

// PATTERN with its %d replaced by the page number.
std::string page_file_name(const std::string& pattern, int number);

// One PDF of all pages at their real size, written page by page.
class PdfWriter {
 public:
  // path "-" is standard output.
  explicit PdfWriter(const std::string& path);
  ~PdfWriter();
  PdfWriter(const PdfWriter&) = delete;
  PdfWriter& operator=(const PdfWriter&) = delete;

  void add_page(const PageImage& page);
  // Finishes the file; returns an error or "".
  std::string close();

  struct State;

 private:
  std::unique_ptr<State> state_;
};

// The command line of vokri-preview.
struct PreviewCommand {
  PreviewOptions options;
  std::string pdf_path;
  std::string png_pattern;
  std::string input;  // empty or "-": standard input
  bool help = false;
  std::string error;
};

PreviewCommand parse_preview_command(const std::vector<std::string>& args);
extern const char* const preview_usage;

// Runs the command: reads the stream, writes the pages. Returns the exit code.
int run_preview(const PreviewCommand& command, std::istream& standard_input, std::ostream& report);

}  // namespace vokri::preview
