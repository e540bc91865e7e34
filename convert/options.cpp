/*
 * Turns the command words into ConvertOptions, or into nullopt with a message in error. Each word
 * that isn't a file is tried first as one of vokri's own, in either case, then as a long option,
 * which must match exactly. Files and options may be mixed until "--", after which every word is a
 * file.
 */
#include <cctype>
#include <string>
#include <string_view>

#include "convert/converter.h"

namespace vokri::convert {

namespace {

std::optional<Form> form_named(std::string_view name) {
  if (name == "an") return Form::an;
  if (name == "kw") return Form::kw;
  if (name == "ks") return Form::ks;
  return std::nullopt;
}

// vokri's own words, in either case; as in vokri, of two conflicting words
// the leftmost wins.
bool apply_vokri_word(ConvertOptions& options, std::string_view as_given, bool& mode_set,
                      bool& style_set) {
  std::string word(as_given);
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  int16_t mode = word == "-an"   ? MODE_AN
                 : word == "-ks" ? MODE_KS
                 : word == "-kw" ? MODE_KW
                                 : MODE_AUTO;
  if (mode != MODE_AUTO) {
    // A later mode word is accepted but changes nothing: "-KS -an" leaves MODE_KS. Marker styles
    // are tracked apart, so one of each may be given.
    if (!mode_set) options.text_mode = mode;
    mode_set = true;
    return true;
  }
  int16_t style = word == "-o" ? 1 : word == "-jh" ? 2 : 0;
  if (style == 0) return false;
  if (!style_set) options.marker_style = style;
  style_set = true;
  return true;
}

bool apply_long_word(ConvertOptions& options, const std::vector<std::string>& args, size_t& i,
                     std::string& error) {
  std::string_view word = args[i];
  // The assignment's own value, true, tells the caller that the word was taken.
  if (word == "--replace") return options.replace = true;
  if (word == "--verbose") return options.verbose = true;
  if (word == "--help") return options.help = true;
  if (word == "--version") return options.version = true;
  std::string_view value;
  if (word == "--to" && i + 1 < args.size()) {
    // Moves the caller's index too, so that the form's name isn't read again as a file.
    value = args[++i];
  } else if (word.starts_with("--to=")) {
    value = word.substr(5);
  } else {
    error = "unknown option '" + std::string(word) + "'";
    return false;
  }
  options.to = form_named(value);
  if (!options.to) error = "--to takes an, kw or ks, not '" + std::string(value) + "'";
  return options.to.has_value();
}

}  // namespace

std::optional<ConvertOptions> parse_convert_options(const std::vector<std::string>& args,
                                                    std::string& error) {
  ConvertOptions options;
  bool mode_set = false, style_set = false, only_files = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    // A lone "-" stands for standard input, so it goes with the files.
    if (only_files || word == "-" || word.empty() || word[0] != '-') {
      options.files.push_back(word);
    } else if (word == "--") {
      only_files = true;
    } else if (apply_vokri_word(options, word, mode_set, style_set)) {
    } else if (!word.starts_with("--") || !apply_long_word(options, args, i, error)) {
      // A word with a single dash never reaches apply_long_word(), so its message is still empty
      // here.
      if (error.empty()) error = "unknown option '" + word + "'";
      return std::nullopt;
    }
  }
  if (options.to && mode_set) {
    error = "--to writes a form of its own: no -an, -ks or -kw with it";
    return std::nullopt;
  }
  if (options.files.empty()) options.files.push_back("-");
  return options;
}

}  // namespace vokri::convert
