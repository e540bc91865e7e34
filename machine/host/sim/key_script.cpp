/*
 * Turns the text of a key script into the list of steps that the simulated host plays back in
 * order. parse_key_script cuts the script at separators and offers each word first to typed_text,
 * which may yield several steps, then to parse_word, which yields one. The helpers answer nullopt
 * both for a word of another form and for a malformed one of their own, so a bad word falls
 * through the remaining forms until parse_key_script throws.
 */
#include "machine/host/sim/key_script.h"

#include <array>
#include <cctype>
#include <charconv>
#include <optional>

#include "chars/chars.h"
#include "machine/host/common/charset.h"

namespace vokri {

namespace {

struct NamedKey {
  std::string_view name;
  PcKey key;
};

// Keys that have no character carry 0 there and are told apart by the second number, the scan
// code. The snap entry's key is never sent: parse_word turns that name into a directive.
constexpr std::array<NamedKey, 25> kNamedKeys{{
    {"Esc", {0x1B, 0}},  {"Enter", {0x0D, 0}}, {"Tab", {0x09, 0}},   {"Space", {0x20, 0}},
    {"F1", {0, 0x3B}},   {"F2", {0, 0x3C}},    {"F3", {0, 0x3D}},    {"F4", {0, 0x3E}},
    {"F5", {0, 0x3F}},   {"F6", {0, 0x40}},    {"F7", {0, 0x41}},    {"F8", {0, 0x42}},
    {"F9", {0, 0x43}},   {"F10", {0, 0x44}},   {"Home", {0, 0x47}},  {"Up", {0, 0x48}},
    {"PgUp", {0, 0x49}}, {"Left", {0, 0x4B}},  {"Right", {0, 0x4D}}, {"End", {0, 0x4F}},
    {"Down", {0, 0x50}}, {"PgDn", {0, 0x51}},  {"Ins", {0, 0x52}},   {"Del", {0, 0x53}},
    {"snap", {0, 0}},
}};

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values other than EOF, which a plain char above 0x7F may
    // be, hence the casts.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// "0xNN", one or two hex digits.
std::optional<uint8_t> hex_byte(std::string_view word) {
  if (word.size() < 3 || word.size() > 4 || word[0] != '0' || (word[1] != 'x' && word[1] != 'X'))
    return std::nullopt;
  unsigned value = 0;
  auto digits = word.substr(2);
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  // from_chars stops quietly at the first character that is no digit, so "0x1G" is refused only
  // because the end is checked too.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return static_cast<uint8_t>(value);
}

// "shift:N" and "after:N": N decimal, 0 to 1,000,000,000.
std::optional<int> count_after(std::string_view word, std::string_view prefix) {
  // The <= refuses a bare "shift:" with no number behind it.
  if (word.size() <= prefix.size() || !same_ignoring_case(word.substr(0, prefix.size()), prefix))
    return std::nullopt;
  auto digits = word.substr(prefix.size());
  int value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // A value too large for int comes back as an error; a minus sign is parsed, so negatives need
  // their own test.
  if (error != std::errc() || end != digits.data() + digits.size() || value < 0 ||
      value > 1000000000)
    return std::nullopt;
  return value;
}

std::optional<int> number_in(std::string_view digits, int min, int max) {
  int value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size() || value < min || value > max)
    return std::nullopt;
  return value;
}

// "resize:CxR": what a terminal of that size would give the PC.
std::optional<KeyStep> resize(std::string_view word) {
  constexpr std::string_view kPrefix = "resize:";
  if (word.size() <= kPrefix.size() || !same_ignoring_case(word.substr(0, kPrefix.size()), kPrefix))
    return std::nullopt;
  auto size = word.substr(kPrefix.size());
  auto x = size.find_first_of("xX");
  if (x == std::string_view::npos) return std::nullopt;
  auto columns = number_in(size.substr(0, x), 1, 510);
  // The split is at the first x, so "80x25x1" leaves "25x1" here and is refused.
  auto rows = number_in(size.substr(x + 1), 1, 256);
  if (!columns || !rows) return std::nullopt;
  KeyStep step{KeyStep::RESIZE, {0, hw::SCAN_NEW_SCREEN}, 0};
  step.columns = *columns;
  step.rows = *rows;
  return step;
}

// The order matters: names win, then a lone byte stands for itself, so "5" is the character 0x35
// and not a number.
std::optional<KeyStep> parse_word(std::string_view word) {
  for (const auto& named : kNamedKeys) {
    if (!same_ignoring_case(word, named.name)) continue;
    if (named.name == "snap") return KeyStep{KeyStep::SNAP, {}, 0};
    return KeyStep{KeyStep::KEY, named.key, 0};
  }
  if (word.size() == 1) return KeyStep{KeyStep::KEY, {static_cast<uint8_t>(word[0]), 0}, 0};
  if (auto n = count_after(word, "shift:")) return KeyStep{KeyStep::SHIFT, {}, *n};
  if (auto n = count_after(word, "after:")) return KeyStep{KeyStep::AFTER, {}, *n};
  if (auto step = resize(word)) return step;
  if (auto byte = hex_byte(word)) return KeyStep{KeyStep::KEY, {*byte, 0}, 0};
  auto colon = word.find(':');
  if (colon != std::string_view::npos) {
    auto lead = hex_byte(word.substr(0, colon));
    auto scan = hex_byte(word.substr(colon + 1));
    // Only a zero lead is accepted: "0x00:0x3B" gives the same key as "F1".
    if (lead && *lead == 0 && scan) return KeyStep{KeyStep::KEY, {0, *scan}, 0};
  }
  return std::nullopt;
}

// "type:TEXT": one key a character of the UTF-8 TEXT; ASCII keys carry
// their character as well.
std::optional<std::vector<KeyStep>> typed_text(std::string_view word) {
  constexpr std::string_view kPrefix = "type:";
  if (word.size() <= kPrefix.size() || !same_ignoring_case(word.substr(0, kPrefix.size()), kPrefix))
    return std::nullopt;
  std::vector<KeyStep> steps;
  // The word was already cut at separators, so "type:a b" types only the a; the b becomes a word
  // of its own.
  std::string_view text = word.substr(kPrefix.size());
  while (!text.empty()) {
    const Utf8Step step = next_utf8(text);
    if (!step.valid) return std::nullopt;
    const char32_t c = step.code_point;
    // For example, "é" gives character 0 and code point 0xE9, while "A" gives 0x41 in both.
    uint8_t character = c < 0x80 ? static_cast<uint8_t>(c) : 0;
    steps.push_back(KeyStep{KeyStep::KEY, {character, 0, c}, 0});
    text.remove_prefix(step.length);
  }
  return steps;
}

// These characters can't stand for themselves in a script: a space is written "Space" or 0x20, a
// comma 0x2C.
bool is_separator(char c) { return c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::vector<KeyStep> parse_key_script(std::string_view script) {
  std::vector<KeyStep> steps;
  size_t i = 0;
  while (i < script.size()) {
    if (is_separator(script[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < script.size() && !is_separator(script[end])) ++end;
    // Never empty, since the character at i is no separator.
    auto word = script.substr(i, end - i);
    i = end;
    if (auto typed = typed_text(word)) {
      steps.insert(steps.end(), typed->begin(), typed->end());
      continue;
    }
    auto step = parse_word(word);
    if (!step) throw KeyScriptError("unknown key script word \"" + std::string(word) + "\"");
    steps.push_back(*step);
  }
  return steps;
}

}  // namespace vokri
