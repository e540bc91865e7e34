/*
 * Turns the program's arguments into a ConvertOptions, or into an error text and no value. Each
 * argument is tried as a file, as the `--` separator, as one of vokri's words and last as a long
 * option; the index is passed by reference so that a long option can also consume the argument
 * after it. Combinations are checked once everything is read, so that check does not depend on the
 * order of the words.
 */
#include <cctype>
#include <string>
#include <string_view>

#include "convert/converter.h"

namespace vokri::convert {

namespace {

// Matches lower case only, unlike vokri's own words; another name gives nothing, which
// apply_long_word turns into an error.
std::optional<Form> form_named(std::string_view name) {
  if (name == "an") return Form::AN;
  if (name == "kw") return Form::KW;
  if (name == "ks") return Form::KS;
  return std::nullopt;
}

// vokri's own words, in either case; as in vokri, of two conflicting words
// the leftmost wins.
bool apply_vokri_word(ConvertOptions& options, std::string_view as_given, bool& mode_set,
                      bool& style_set) {
  std::string word(as_given);
  // std::tolower is undefined for a negative char, hence the cast to unsigned char first.
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // MODE_AUTO doubles as "not a mode word" here, since none of the words asks for it.
  int16_t mode = word == "-an"   ? MODE_AN
                 : word == "-ks" ? MODE_KS
                 : word == "-kw" ? MODE_KW
                                 : MODE_AUTO;
  if (mode != MODE_AUTO) {
    // A later mode word is accepted but changes nothing: `-ks -an` leaves MODE_KS.
    if (!mode_set) options.text_mode = mode;
    mode_set = true;
    return true;
  }
  int16_t style = word == "-o" ? 1 : word == "-jh" ? 2 : 0;
  if (style == 0) return false;
  if (!style_set) options.marker_style = style;
  style_set = true;
  options.style_chosen = true;
  return true;
}

// The value of `--name VALUE` or `--name=VALUE`; nothing for another word.
std::optional<std::string> valued(const std::vector<std::string>& args, size_t& i,
                                  std::string_view name) {
  std::string_view word = args[i];
  // The value is the next argument, and moving `i` keeps the caller's loop from reading it again
  // as a file or an option.
  if (word == name && i + 1 < args.size()) return args[++i];
  // `--jobs=4` gives "4" and `--jobs=` an empty string, which the callers refuse; `--jobsx` is no
  // match.
  if (word.size() > name.size() && word.starts_with(name) && word[name.size()] == '=')
    return std::string(word.substr(name.size() + 1));
  return std::nullopt;
}

bool apply_jobs(ConvertOptions& options, const std::string& value, std::string& error) {
  unsigned long n = 0;
  // At most five digits, so std::stoul can't throw: "99999" passes, while "100000", "-1" and ""
  // leave n at 0 and end in the error, as "0" does.
  bool digits = !value.empty() && value.size() < 6 &&
                value.find_first_not_of("0123456789") == std::string::npos;
  if (digits) n = std::stoul(value);
  if (n == 0) error = "--jobs takes a number of files at once, not '" + value + "'";
  options.jobs = static_cast<unsigned>(n);
  return n != 0;
}

bool apply_flag(ConvertOptions& options, std::string_view word) {
  // The assignment yields the true it stores, so one statement sets the flag and reports the word
  // as known.
  if (word == "--replace") return options.replace = true;
  if (word == "--verbose") return options.verbose = true;
  if (word == "--help") return options.help = true;
  if (word == "--version") return options.version = true;
  if (word == "--survey") return options.survey = true;
  if (word == "--json") return options.json = true;
  if (word == "--force") return options.force = true;
  return false;
}

bool apply_long_word(ConvertOptions& options, const std::vector<std::string>& args, size_t& i,
                     std::string& error) {
  if (apply_flag(options, args[i])) return true;
  if (auto dir = valued(args, i, "--out-dir")) {
    options.out_dir = *dir;
    if (dir->empty()) error = "--out-dir takes a folder";
    return !dir->empty();
  }
  if (auto jobs = valued(args, i, "--jobs")) return apply_jobs(options, *jobs, error);
  // The last name tried, so no value here means the word is unknown.
  auto value = valued(args, i, "--to");
  if (!value) {
    error = "unknown option '" + args[i] + "'";
    return false;
  }
  options.to = form_named(*value);
  if (!options.to) error = "--to takes an, kw or ks, not '" + *value + "'";
  return options.to.has_value();
}

// Words that make no sense together.
std::string conflict(const ConvertOptions& options, bool mode_set) {
  if (options.to && mode_set) return "--to writes a form of its own: no -an, -ks or -kw with it";
  if (options.survey && options.out_dir) return "--survey converts nothing: no --out-dir with it";
  if (options.to && (options.survey || options.out_dir))
    return "--survey and --out-dir read the old forms: no --to with them";
  if (options.json && !options.survey) return "--json is the survey's: give --survey too";
  return "";
}

}  // namespace

std::optional<ConvertOptions> parse_convert_options(const std::vector<std::string>& args,
                                                    std::string& error) {
  ConvertOptions options;
  bool mode_set = false, style_set = false, only_files = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    // An empty argument counts as a file, and testing for it first keeps word[0] valid.
    if (only_files || word == "-" || word.empty() || word[0] != '-') {
      options.files.push_back(word);
    } else if (word == "--") {
      only_files = true;
    } else if (apply_vokri_word(options, word, mode_set, style_set)) {
    } else if (!word.starts_with("--") || !apply_long_word(options, args, i, error)) {
      // A word with a single dash never reaches apply_long_word, so its error is still empty and
      // is filled here.
      if (error.empty()) error = "unknown option '" + word + "'";
      return std::nullopt;
    }
  }
  error = conflict(options, mode_set);
  if (!error.empty()) return std::nullopt;
  if (options.files.empty()) options.files.push_back("-");
  return options;
}

}  // namespace vokri::convert
