/*
 * Puts a Reading into words for messages and command lines, and tells whether the viewer's current
 * settings already show it properly. The form is looked at before the text mode throughout, since
 * the mode and marker style describe the text only when the form is DOS.
 */
#include "text/opinion/opinion.h"

namespace vokri {

namespace {

// This table and the next are both indexed by marker_style, 0 to 2, so their orders must agree.
const char* const kMarkerPairs[] = {"[: :]", "[ ]", "{ }"};
const char* const kStyleWords[] = {"", "-o", "-jh"};

// Adds the space only between two words that are both there, so a missing option leaves no stray
// blank.
std::string joined(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + " " + b;
}

}  // namespace

std::string form_word(const Reading& r) {
  switch (r.form) {
    case TextForm::EMPTY:
      return "empty";
    case TextForm::ASCII:
      return "ASCII";
    case TextForm::UTF8:
      return "UTF-8";
    case TextForm::CP949:
      return "CP949";
    case TextForm::JOHAB:
      return "Johab";
    case TextForm::BINARY:
      return "binary";
    case TextForm::DOS:
      break;
  }
  switch (r.text_mode) {
    case MODE_AN:
      return "AN";
    case MODE_KW:
      return "KW";
    case MODE_KS:
      return "KS";
    default:
      return "TEXT";
  }
}

std::string reading_name(const Reading& r) {
  if (r.form != TextForm::DOS) return form_word(r);
  if (r.text_mode == MODE_AN)
    return std::string("AN with ") + kMarkerPairs[r.marker_style] + " markers";
  if (r.text_mode == MODE_TEXT) return "plain Shift_JIS";
  return form_word(r);
}

std::string option_words(const Reading& r, int16_t guess) {
  if (r.form != TextForm::DOS) return "";
  switch (r.text_mode) {
    case MODE_AN:
      // For style 1 this gives "-an -o" after another guess and just "-o" after a guess of AN;
      // style 0 needs no word of its own.
      return joined(guess == MODE_AN ? "" : "-an", kStyleWords[r.marker_style]);
    case MODE_KW:
      return guess == MODE_KW ? "" : "-kw";
    case MODE_KS:
      return guess == MODE_KS ? "" : "-ks";
    default:
      return "";
  }
}

std::string outside_reader(TextForm form) {
  switch (form) {
    case TextForm::CP949:
      return "iconv -f CP949";
    case TextForm::JOHAB:
      return "iconv -f JOHAB";
    case TextForm::UTF8:
      return "cat";
    default:
      return "";
  }
}

// Binary, UTF-8, CP949 and Johab never count as alike, as no mode of the viewer stands for them.
bool shows_alike(const FormOpinion& o, int16_t mode, int16_t style) {
  const Reading& r = o.best;
  if (r.form == TextForm::EMPTY || r.form == TextForm::ASCII) return true;
  if (r.form != TextForm::DOS) return false;
  // AN mode shows plain Shift_JIS just as well while none of the current style's markers turn up
  // in the text. The range check keeps style a valid index.
  if (r.text_mode == MODE_TEXT)
    return mode == MODE_TEXT ||
           (mode == MODE_AN && style >= 0 && style < 3 && !o.markers_met[style]);
  if (r.text_mode == MODE_AN) return mode == MODE_AN && style == r.marker_style;
  return mode == r.text_mode;
}

}  // namespace vokri
