/*
 * Turns the argument list into a PreviewCommand and then carries it out. Parsing opens no files:
 * it stops at the first problem and leaves a message in the error field. run_preview looks at
 * neither that field nor help, so a caller checks both before running. The run then hands the
 * chosen stream to render_stream, whose pages go through one sink to the PDF writer, the PNG
 * writer or both.
 */
#include <fstream>
#include <iostream>

#include "preview/preview.h"

namespace vokri::preview {

const char* const preview_usage =
    "usage: vokri-preview [--pdf FILE] [--png PATTERN] [--kind escp|pr201]\n"
    "                     [--page-length INCHES] [--page-width INCHES] [--fonts DIR] [FILE]\n"
    "Renders an ESC/P or PC-PR201 24-pin printer stream (FILE, or standard input)\n"
    "as printed pages: --png writes a PNG a page at the printer's dot pitch (%d in\n"
    "PATTERN is the page number), --pdf one PDF of all pages at their real size\n"
    "(- for standard output). The form is 8.5 x 11 inches unless given.\n";

namespace {

bool inches(const std::string& text, double& value) {
  try {
    // std::stod stops at the first character it cannot use, so "8.5in" gives used = 3 against a
    // size of 6 and is refused. Text with no number throws instead.
    size_t used = 0;
    value = std::stod(text, &used);
    return used == text.size() && value > 0 && value <= 100;
  } catch (const std::exception&) {
    return false;
  }
}

// Applies one option that takes a value; returns an error or "".
std::string apply(PreviewCommand& c, const std::string& option, const std::string& value) {
  if (option == "--pdf")
    c.pdf_path = value;
  else if (option == "--png")
    c.png_pattern = value;
  else if (option == "--fonts")
    c.options.font_dir = value;
  else if (option == "--kind" && (value == "escp" || value == "pr201"))
    c.options.kind = value == "escp" ? PrinterKind::escp : PrinterKind::pr201;
  else if (option == "--page-length" && inches(value, c.options.page_length_in)) {
  } else if (option == "--page-width" && inches(value, c.options.page_width_in)) {
  } else
    return "bad value for " + option + ": " + value;
  return "";
}

}  // namespace

PreviewCommand parse_preview_command(const std::vector<std::string>& args) {
  PreviewCommand c;
  static const std::vector<std::string> valued = {"--pdf",         "--png",        "--kind",
                                                  "--page-length", "--page-width", "--fonts"};
  for (size_t i = 0; i < args.size() && c.error.empty(); ++i) {
    const std::string& a = args[i];
    if (a == "-h" || a == "--help") {
      c.help = true;
    } else if (std::find(valued.begin(), valued.end(), a) != valued.end()) {
      // The next argument is taken whatever it looks like, so "--pdf -" works.
      if (i + 1 < args.size())
        c.error = apply(c, a, args[++i]);
      else
        c.error = a + " needs a value";
    } else if (a.size() > 1 && a[0] == '-') {
      // A lone "-" is too short to match here and becomes the input name.
      c.error = "unknown option " + a;
    } else if (c.input.empty()) {
      c.input = a;
    } else {
      c.error = "only one stream at a time";
    }
  }
  if (c.error.empty() && !c.help && c.pdf_path.empty() && c.png_pattern.empty())
    c.error = "nothing to write: give --pdf or --png";
  return c;
}

int run_preview(const PreviewCommand& command, std::istream& standard_input, std::ostream& report) {
  std::ifstream file;
  bool from_file = !command.input.empty() && command.input != "-";
  if (from_file) file.open(command.input, std::ios::binary);
  if (from_file && !file) {
    report << "vokri-preview: cannot read " << command.input << '\n';
    return 1;
  }
  std::unique_ptr<PdfWriter> pdf;
  if (!command.pdf_path.empty()) pdf = std::make_unique<PdfWriter>(command.pdf_path);
  std::string error;
  // The first PNG failure stops further PNGs, but the stream is still read to its end and the PDF
  // still gets every page.
  auto sink = [&](const PageImage& page, int number) {
    if (pdf) pdf->add_page(page);
    if (!command.png_pattern.empty() && error.empty())
      error = write_page_png(page_file_name(command.png_pattern, number), page);
  };
  render_stream(from_file ? file : standard_input, command.options, sink, report);
  // Closing here, not in the destructor, lets a late PDF write error reach the exit code. After a
  // PNG error the destructor closes it and the PNG message stands.
  if (pdf && error.empty()) error = pdf->close();
  if (!error.empty()) report << "vokri-preview: " << error << '\n';
  return error.empty() ? 0 : 1;
}

}  // namespace vokri::preview
