/*
 * Builds the one-line hint that tells the user a text would read better another way, or is no DOS
 * text at all. viewer_hint() takes its verdict from second_opinion() and returns nothing unless
 * that verdict is clear. For a DOS text it names the reading, and gives the options or the keys
 * that lead there from the current mode and marker style.
 */
#include <string>

#include "text/opinion/opinion.h"

namespace vokri {

namespace {

// A name the shell takes as one word as it is, else in single quotes.
std::string shell_word(const std::string& name) {
  // An empty name is quoted too, as it would otherwise vanish from the command line.
  bool plain = !name.empty() && name.find_first_not_of(
                                    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                    "0123456789._/+,:@%-") == std::string::npos;
  if (plain) return name;
  std::string quoted = "'";
  // No escape works inside single quotes, so a quote closes the string, adds an escaped quote and
  // opens it again: it's becomes 'it'\''s'.
  for (char c : name) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string times(int n, const char* key) {
  if (n == 0) return "";
  return std::string(key) + (n == 2 ? " twice" : n == 3 ? " three times" : "");
}

// The keys that step the viewer from what it shows to `r`.
std::string keys_to(const Reading& r, int16_t mode, int16_t style) {
  // F1 only steps forward through four modes, so a target one step back is -1 + 4 = 3 presses. F2
  // goes round three styles likewise, and counts only when the target is AN.
  int f1 = (r.text_mode - mode + 4) % 4;
  int f2 = r.text_mode == MODE_AN ? (r.marker_style - style + 3) % 3 : 0;
  std::string keys = times(f1, "F1");
  std::string marker_keys = times(f2, "F2");
  if (!keys.empty() && !marker_keys.empty()) keys += ", ";
  return keys + marker_keys;
}

std::string command(const std::string& words, const std::string& file) {
  std::string c = "vokri";
  if (!words.empty()) c += " " + words;
  if (!file.empty()) c += " " + shell_word(file);
  return c;
}

}  // namespace

std::optional<std::string> viewer_hint(const std::string& name, std::string_view text, int16_t mode,
                                       int16_t style, bool guessed) {
  FormOpinion o = second_opinion(text, false);
  const Reading& r = o.best;
  const std::string shown = name.empty() ? std::string("standard input") : name;
  if (!o.clear) return std::nullopt;
  if (r.form == TextForm::UTF8)
    return shown + " is UTF-8, not a DOS text: the terminal shows it as it is (cat " +
           (name.empty() ? std::string("-") : shell_word(name)) + ")";
  if (r.form == TextForm::CP949 || r.form == TextForm::JOHAB)
    return shown + " is " + form_word(r) + ", not a DOS text: " + outside_reader(r.form) + " " +
           (name.empty() ? std::string("-") : shell_word(name)) + " reads it";
  if (r.form == TextForm::BINARY) return shown + " is not a text (binary)";
  // An empty or ASCII text stops here. A DOS reading is suggested only over a guessed mode, and
  // only if the screen would differ, so keys_to() has at least one key to name.
  if (r.form != TextForm::DOS || !guessed || shows_alike(o, mode, style)) return std::nullopt;
  // option_words() has no option for plain Shift_JIS, so this case gives keys alone.
  if (r.text_mode == MODE_TEXT)
    return shown + " reads as plain Shift_JIS: F1 until TEXT (" + keys_to(r, mode, style) + ")";
  // option_words() leaves out the mode option where the guess is already right, so an AN text
  // guessed as AN gets at most its marker option.
  int16_t guess = mode;
  return shown + " reads as " + reading_name(r) + ": " + command(option_words(r, guess), name) +
         " (or " + keys_to(r, mode, style) + ")";
}

}  // namespace vokri
