/*
 * Turns paper names, typed sizes and locale data into PaperSheet values in inches, and works out
 * how a form sits on such a sheet. Typed text is lower-cased and then read as a number with a
 * unit, so single lengths and "WxH" sizes follow the same rules. Typed sizes are held to limits;
 * the fixed sheets and a locale's own size are not checked against them.
 */
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "preview/preview.h"

namespace vokri::preview {

namespace {

constexpr double kMillimetresPerInch = 25.4;

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A number from the start of `text`, with how many bytes it took; strtod
// also reads "inf", "nan" and hex floats, none of which is a length.
std::optional<double> leading_number(const std::string& text, size_t& used) {
  // strtod would also skip leading spaces and take a sign, so the first byte must be a digit or a
  // point: " 8" and "-8" are refused here.
  if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.'))
    return std::nullopt;
  if (text.find_first_of("xX", 1) == 1 && text[0] == '0') return std::nullopt;
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  used = static_cast<size_t>(end - text.c_str());
  // A lone "." passes the first test but converts nothing, and "1e999" overflows to infinity; both
  // end here.
  if (used == 0 || !std::isfinite(value)) return std::nullopt;
  return value;
}

// "8.5", "8.5in", "216mm": the number and its unit, in inches.
std::optional<double> with_unit(const std::string& text, const std::string& unit_if_none) {
  size_t used = 0;
  std::optional<double> value = leading_number(text, used);
  if (!value) return std::nullopt;
  // The rest of the text must be the unit exactly, so "8.5 in" fails on its space.
  std::string unit = text.substr(used);
  if (unit.empty()) unit = unit_if_none;
  if (unit == "in") return *value;
  if (unit == "mm") return *value / kMillimetresPerInch;
  return std::nullopt;
}

PaperSheet sheet(const std::string& name, double width_in, double height_in) {
  PaperSheet paper;
  paper.name = name;
  paper.width_in = width_in;
  paper.height_in = height_in;
  return paper;
}

PaperSheet a4() { return sheet("A4", 210 / kMillimetresPerInch, 297 / kMillimetresPerInch); }
PaperSheet letter() { return sheet("Letter", 8.5, 11); }

bool in_limits(double side) { return side >= 1.0 / 72 && side <= kMaxPaperInches; }

}  // namespace

std::optional<double> length_inches(const std::string& text) {
  return with_unit(lower(text), "in");
}

std::optional<PaperSheet> paper_named(const std::string& text) {
  std::string name = lower(text);
  if (name == "a4") return a4();
  if (name == "letter") return letter();
  if (name == "legal") return sheet("Legal", 8.5, 14);
  size_t x = name.find('x');
  if (x == std::string::npos) return std::nullopt;
  // One unit after the height serves both sides: "210x297mm".
  std::string height = name.substr(x + 1);
  size_t used = 0;
  if (!leading_number(height, used)) return std::nullopt;
  std::string unit = height.substr(used);
  // The width borrows the height's unit only when it has none: "210x297mm" gives 210 / 25.4 =
  // 8.268 in, while "8.5inx279mm" keeps its inches.
  std::optional<double> w = with_unit(name.substr(0, x), unit.empty() ? "in" : unit);
  std::optional<double> h = with_unit(height, "in");
  if (!w || !h || !in_limits(*w) || !in_limits(*h)) return std::nullopt;
  return sheet("", *w, *h);
}

Placement place_form(double form_width_in, double form_length_in, const PaperSheet& paper) {
  double room_w = std::max(0.0, paper.width_in - 2 * paper.margin_in);
  double room_h = std::max(0.0, paper.height_in - 2 * paper.margin_in);
  Placement place;
  // Both form sides must be above zero. A Letter form on A4 with 0.25 in margins has 7.768 x
  // 11.193 in of room, so the scale is min(1, 0.914, 1.018) = 0.914 and the form starts at x 0.25,
  // y 0.82.
  place.scale = std::min({1.0, room_w / form_width_in, room_h / form_length_in});
  place.x_in = (paper.width_in - form_width_in * place.scale) / 2;
  place.y_in = (paper.height_in - form_length_in * place.scale) / 2;
  return place;
}

std::string length_text(double inches) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", inches);
  return text;
}

std::string sheet_error(const PaperSheet& paper) {
  if (2 * paper.margin_in >= std::min(paper.width_in, paper.height_in))
    return "a margin of " + length_text(paper.margin_in) + " in leaves no room on " +
           length_text(paper.width_in) + " x " + length_text(paper.height_in) + " in paper";
  return "";
}

PaperSheet paper_for_locale(const std::string& locale_name, int width_mm, int height_mm) {
  if (width_mm > 0 && height_mm > 0) {
    if (width_mm == 210 && height_mm == 297) return a4();
    // Whole millimetres are too coarse to convert back: Letter is really 215.9 x 279.4 mm, so the
    // known pairs return the exact inch sizes.
    if (width_mm == 216 && height_mm == 279) return letter();
    if (width_mm == 216 && height_mm == 356) return sheet("Legal", 8.5, 14);
    return sheet("", width_mm / kMillimetresPerInch, height_mm / kMillimetresPerInch);
  }
  // "en_US.UTF-8", "es_US@euro": the territory between '_' and '.' or '@'.
  size_t under = locale_name.find('_');
  // Names such as "C" have no territory and get A4.
  if (under == std::string::npos) return a4();
  std::string territory = locale_name.substr(under + 1, 2);
  bool letter_country = territory == "US" || territory == "CA" || territory == "PR";
  return letter_country ? letter() : a4();
}

}  // namespace vokri::preview
