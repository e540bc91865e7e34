// vokri-preview's command line: its options and their limits.
#include <algorithm>

#include "preview/preview.h"

namespace vokri::preview {

// The text contains a bare %d, so it has to be written out as it stands, not passed as a printf
// format. The defaults it names are set elsewhere and must be kept in step by hand.
const char* const preview_usage =
    "usage: vokri-preview [--pdf FILE] [--png PATTERN] [--kind escp|pr201]\n"
    "                     [--page-length INCHES] [--page-width INCHES] [--max-pages N]\n"
    "                     [--paper a4|letter|legal|WxH] [--margin INCHES] [--fonts DIR] [FILE]\n"
    "Renders an ESC/P or PC-PR201 24-pin printer stream (FILE, or standard input)\n"
    "as printed pages: --png writes a PNG a page at the printer's dot pitch (%d in\n"
    "PATTERN is the page number), --pdf one PDF of all pages (- for standard\n"
    "output), each form on a sheet of --paper inside --margin (0.25 in), scaled\n"
    "down only if it would not fit. The form is 8.5 x 11 inches unless given; the\n"
    "paper is the locale's (LC_PAPER), else A4, Letter in the US. Lengths are in\n"
    "inches, or millimetres with mm after them (210x297mm). At most --max-pages\n"
    "pages (1000) are written; the rest are counted.\n";

namespace {

// Ten digits long, which page_count's length test relies on.
constexpr int64_t kMaxPagesLimit = 1000000000;

// A form side: a positive length, a dot at least, and no more than the PDF
// can draw.
std::string form_side(const std::string& option, const std::string& value, double& inches) {
  // `inches` is written only once every test has passed, so a refused value leaves the earlier
  // length in place.
  std::optional<double> length = length_inches(value);
  if (!length || *length <= 0) return "bad value for " + option + ": " + value;
  // A dot of the coarser printer, 160 to the inch, sets the limit, since --kind may still follow
  // on the command line.
  if (*length < kMinFormInches)
    return option + " " + value + " is less than a dot: the form needs 1/160 inch at least";
  // Here the finer printer counts: 32767 dots at 360 dpi come to about 91 inches.
  if (*length > kMaxFormInches)
    return option + " " + value + " is too long: the form can be " + length_text(kMaxFormInches) +
           " inches at most (cairo's pictures, which the PDF draws the pages with, hold 32767 "
           "dots a side, at 360 dpi)";
  inches = *length;
  return "";
}

bool page_count(const std::string& text, int64_t& value) {
  // With ten digits at most, stoll below can't overflow or throw. Leading zeros count as digits:
  // 0000000007 is 7, but one more zero is refused.
  if (text.empty() || text.size() > 10 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  // Stored before the range is tested, so after a false return `value` may hold a number out of
  // range, such as 0.
  value = std::stoll(text);
  return value >= 1 && value <= kMaxPagesLimit;
}

// Applies one option that takes a value; returns an error or "".
std::string apply(PreviewCommand& c, const std::string& option, const std::string& value) {
  PreviewOptions& o = c.options;
  if (option == "--pdf") {
    c.pdf_path = value;
  } else if (option == "--png") {
    c.png_pattern = value;
  } else if (option == "--fonts") {
    o.font_dir = value;
  } else if (option == "--kind" && (value == "escp" || value == "pr201")) {
    o.kind = value == "escp" ? PRINTER_ESCP : PRINTER_PR201;
  } else if (option == "--page-length") {
    return form_side(option, value, o.page_length_in);
  } else if (option == "--page-width") {
    return form_side(option, value, o.page_width_in);
  } else if (option == "--max-pages") {
    if (!page_count(value, o.max_pages))
      return "bad value for --max-pages: " + value + " (1 to " + std::to_string(kMaxPagesLimit) +
             ")";
  } else if (option == "--paper") {
    c.paper = paper_named(value);
    if (!c.paper)
      return "bad value for --paper: " + value + " (a4, letter, legal, or WxH in inches or mm, " +
             "up to " + length_text(kMaxPaperInches) + " inches a side)";
  } else if (option == "--margin") {
    // Kept apart from the paper, because --margin may come before or after --paper.
    c.margin_in = length_inches(value);
    if (!c.margin_in || *c.margin_in > kMaxPaperInches) return "bad value for --margin: " + value;
  } else {
    // An unknown --kind ends here, as its branch tests the value too. So would a name added to
    // `valued` without a branch above.
    return "bad value for " + option + ": " + value;
  }
  return "";
}

}  // namespace

// Doesn't throw for a bad command line: the first error stops the loop and is returned in `error`,
// with the options read before it already applied.
PreviewCommand parse_preview_command(const std::vector<std::string>& args) {
  PreviewCommand c;
  static const std::vector<std::string> valued = {"--pdf",         "--png",        "--kind",
                                                  "--page-length", "--page-width", "--fonts",
                                                  "--paper",       "--margin",     "--max-pages"};
  for (size_t i = 0; i < args.size() && c.error.empty(); ++i) {
    const std::string& a = args[i];
    if (a == "-h" || a == "--help") {
      c.help = true;
    } else if (std::find(valued.begin(), valued.end(), a) != valued.end()) {
      // The next argument is the value whatever it looks like, so "--pdf -" works and "--pdf
      // --png" names a file "--png".
      if (i + 1 < args.size())
        c.error = apply(c, a, args[++i]);
      else
        c.error = a + " needs a value";
    } else if (a.size() > 1 && a[0] == '-') {
      c.error = "unknown option " + a;
    } else if (c.input.empty()) {
      // A lone "-" comes here as well, since an option needs more than the dash.
      c.input = a;
    } else {
      c.error = "only one stream at a time";
    }
  }
  // Paper and margin are checked together only after the loop, when both are known in whatever
  // order they came. Without --paper there is no sheet to check yet.
  if (c.error.empty() && c.paper) {
    // A copy, so that `paper` and `margin_in` go back to the caller as they were given.
    PaperSheet sheet = *c.paper;
    if (c.margin_in) sheet.margin_in = *c.margin_in;
    c.error = sheet_error(sheet);
  }
  // Help needs no output, and an earlier error is not replaced by this one.
  if (c.error.empty() && !c.help && c.pdf_path.empty() && c.png_pattern.empty())
    c.error = "nothing to write: give --pdf or --png";
  return c;
}

}  // namespace vokri::preview
