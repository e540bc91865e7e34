// Print preview: an ESC/P or PC-PR201 24-pin printer stream rendered as the
// pages that would come out of the printer, as PNG pictures and one PDF.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <streambuf>
#include <string>
#include <vector>

#include "chars/chars.h"

namespace vokri::preview {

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

// The form's sides: at least a dot of the coarser printer (1/160 inch), and
// at most what one cairo picture holds at the finer one (32,767 dots at 360
// dpi), since the PDF draws each page as one.
constexpr double kMinFormInches = 1.0 / 160;
constexpr double kMaxFormInches = 91.0;

struct PreviewOptions {
  std::optional<PrinterKind> kind;
  double page_width_in = 8.5;
  double page_length_in = 11.0;  // the printers' default form length
  std::string font_dir;          // empty: the X11 misc fonts of the system
  int64_t max_pages = 1000;      // pages handed on; the rest are only counted
};

// Called with each page as soon as it is complete (numbered from 1); the
// image is reused for the next page afterwards.
using PageSink = std::function<void(const PageImage& page, int number)>;

// Renders the whole stream; unknown and truncated commands are reported on
// `report`, each kind once (up to a cap, then counted). Returns the number
// of pages the stream makes: the first options.max_pages went to `sink`.
// Sizes outside the limits above are taken as the nearest limit.
int64_t render_stream(std::istream& in, const PreviewOptions& options, const PageSink& sink,
                      std::ostream& report);

// The paper a PDF page is: the form goes on it inside the margin, centred,
// scaled down only if it would not fit.
struct PaperSheet {
  std::string name;  // "A4", "Letter", ... or "" for a size given in numbers
  double width_in = 8.27;
  double height_in = 11.69;
  double margin_in = 0.25;
};
constexpr double kMaxPaperInches = 200.0;  // 14,400 points: PDF readers' largest page

struct Placement {
  double scale = 1;  // the form's size on paper over its own
  double x_in = 0;   // the form's top left corner from the paper's
  double y_in = 0;
};
Placement place_form(double form_width_in, double form_length_in, const PaperSheet& paper);

// "a4", "letter", "legal" (any case) or "WxH", in inches or with "in" or
// "mm" after it; nothing when it is none of these or out of the limits.
std::optional<PaperSheet> paper_named(const std::string& text);
// A length in inches, or with "in" or "mm" after it.
std::optional<double> length_inches(const std::string& text);
// Why the margin leaves no room on the paper, or "".
std::string sheet_error(const PaperSheet& paper);
// A length as messages show it: "8.5", "8.268".
std::string length_text(double inches);
// The paper of a locale: LC_PAPER's size where the locale is loaded
// (width_mm > 0), else Letter for a locale name of the US, Canada or
// Puerto Rico, else A4.
PaperSheet paper_for_locale(const std::string& locale_name, int width_mm, int height_mm);
// The same for this process's environment.
PaperSheet default_paper();

// Writes one page as a 1-bit PNG at the page's dpi; returns an error or "".
std::string write_page_png(const std::string& path, const PageImage& page);

// PATTERN with its %d replaced by the page number.
std::string page_file_name(const std::string& pattern, int number);

// One PDF of all pages at their real size, written page by page.
class PdfWriter {
 public:
  // path "-" is standard output.
  PdfWriter(const std::string& path, const PaperSheet& paper);
  ~PdfWriter();
  PdfWriter(const PdfWriter&) = delete;
  PdfWriter& operator=(const PdfWriter&) = delete;

  void add_page(const PageImage& page);
  // The first error so far, or "".
  std::string error() const;
  // Finishes the file; returns an error or "".
  std::string close();

  struct State;

 private:
  std::unique_ptr<State> state_;
};

// The command line of vokri-preview.
struct PreviewCommand {
  PreviewOptions options;
  std::optional<PaperSheet> paper;  // nothing: default_paper()
  std::optional<double> margin_in;  // nothing: the paper's own
  std::string pdf_path;
  std::string png_pattern;
  std::string input;  // empty or "-": standard input
  bool help = false;
  std::string error;
};

PreviewCommand parse_preview_command(const std::vector<std::string>& args);
extern const char* const preview_usage;

// A stream read from a file descriptor; a read error ends it and is kept
// (an errno value), since an istream would only tell that one happened.
class FdInput : public std::streambuf {
 public:
  explicit FdInput(int fd) : fd_(fd) {}
  int error() const { return error_; }

 protected:
  int_type underflow() override;

 private:
  int fd_;
  int error_ = 0;
  char buffer_[1 << 16];
};

// Runs the command: reads the stream, writes the pages. Returns the exit
// code. The stream comes from the named file, else from standard_input, or
// from file descriptor 0 when that is null.
int run_preview(const PreviewCommand& command, std::ostream& report,
                std::istream* standard_input = nullptr);

}  // namespace vokri::preview
