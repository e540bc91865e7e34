/*
 * Turns one option word into a change of the settings or of the screen's ring. parse_option strips
 * the marks, chooses a case by the first letter and passes the rest on to the value parser or the
 * two-letter chain. A later word overwrites what an earlier one set, so the order of the calls
 * decides which wins. A tab width of zero or an unknown letter ends the program instead of
 * returning.
 */
#include "control/options.h"

#include <string>

#include "display/display.h"
#include "machine/services.h"
#include "text/settings.h"

namespace vokri {

namespace {

char fold_letter(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view skip_option_marks(std::string_view word) {
  size_t i = 0;
  while (i < word.size() && (word[i] == '-' || word[i] == '/')) ++i;
  return word.substr(i);
}

// What follows the letter, past one optional '='.
std::string_view option_value(std::string_view from_letter) {
  // Needs the letter to be there, as substr(1) throws on an empty view. Only one '=' goes: "t=4"
  // gives "4", "t==4" gives "=4".
  std::string_view value = from_letter.substr(1);
  if (!value.empty() && value.front() == '=') value.remove_prefix(1);
  return value;
}

bool is_c_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// As atoi reads it, kept to the low 16 bits: long digit strings wrap
// instead of overflowing.
uint16_t parse_decimal_low16(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && is_c_space(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint16_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // The cast keeps the value modulo 65536 at each digit: "70000" reaches 7000, then 70000 -
    // 65536 = 4464.
    value = static_cast<uint16_t>(value * 10u + static_cast<unsigned>(text[i] - '0'));
  }
  return negative ? static_cast<uint16_t>(0u - value) : value;
}

void set_tab_width(const Options& options, std::string_view value) {
  options.settings.tab_width = static_cast<int16_t>(parse_decimal_low16(value));
  // Text without leading digits also parses as 0, so "-t" and "-t=x" end here just as "-t0" and
  // "-t65536" do.
  if (options.settings.tab_width != 0) return;
  console_print(options.services, "Tab must not be 0. 'vokri -h' shows help message.\n");
  end_program(options.services, 1);
}

// 'j', 'k', 'a' and 'g' share one chain; each letter enters it at its own
// step and falls through the later ones.
void apply_chain(const Options& options, char letter, char second) {
  Settings& settings = options.settings;
  switch (letter) {
    case 'j':
      if (second == 'h' || second == 'H') {
        settings.marker_style = 2;
        return;
      }
      // "js" thus acts as "ks", and "jo" gets as far as the ring; "gs" changes nothing, because
      // 'g' enters below that step.
      [[fallthrough]];
    case 'k':
      if (second == 's' || second == 'S') {
        settings.text_mode = MODE_KS;
        return;
      }
      if (second == 'w' || second == 'W') {
        settings.text_mode = MODE_KW;
        return;
      }
      [[fallthrough]];
    case 'a':
      if (second == 'n' || second == 'N') {
        settings.text_mode = MODE_AN;
        return;
      }
      [[fallthrough]];
    case 'g':
      if (second == 'o' || second == 'O') widen_ring(options.screen_geometry);
      return;
    default:
      return;
  }
}

[[noreturn]] void refuse_option(Services& services, char letter, std::string_view as_typed) {
  // A word of marks alone arrives as '\0' and gets the message too.
  if (letter != 'h' && letter != '?') {
    console_print(services, std::string(as_typed) + " is unknown option.\n");
  }
  show_usage(services);
}

}  // namespace

void parse_option(const Options& options, std::string_view word, std::string_view as_typed) {
  Settings& settings = options.settings;
  // The word ends at its first zero byte. Marks are stripped here again because environment words
  // come whole and "--t4" still holds one '-'.
  std::string_view rest = skip_option_marks(word.substr(0, word.find('\0')));
  char letter = rest.empty() ? '\0' : rest.front();
  char second = rest.size() > 1 ? rest[1] : '\0';
  switch (fold_letter(letter)) {
    case '2':
      settings.printer_kind = PRINTER_PR201;
      return;
    case 'e':
      settings.printer_kind = PRINTER_ESCP;
      return;
    case 'f':
      settings.font_file_name = option_value(rest);
      return;
    case 'o':
      settings.marker_style = 1;
      return;
    case 'v':
      settings.vtext_mode = 1;
      return;
    case 't':
      set_tab_width(options, option_value(rest));
      return;
    case 'j':
    case 'k':
    case 'a':
    case 'g':
      apply_chain(options, fold_letter(letter), second);
      return;
    default:
      refuse_option(options.services, letter, as_typed);
  }
}

}  // namespace vokri
