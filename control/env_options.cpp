#include <algorithm>
#include <optional>
#include <string>

#include "control/options.h"
#include "machine/services.h"

namespace vokri {

namespace {

bool is_env_separator(char c) { return c == ' ' || c == '\t'; }

// The word buffer holds 255 characters; the rest of a longer word is
// dropped, so it can't turn into a word of its own.
constexpr size_t kEnvWordMax = 255;

}  // namespace

void read_env_options(const Options& options) {
  std::optional<std::string> value = options.services.environment("VOKRI");
  if (!value) return;
  const std::string& text = *value;
  size_t i = 0;
  while (true) {
    while (i < text.size() && is_env_separator(text[i])) ++i;
    if (i >= text.size()) return;
    size_t start = i;
    while (i < text.size() && !is_env_separator(text[i])) ++i;
    std::string word = text.substr(start, std::min(i - start, kEnvWordMax));
    parse_option(options, word, word);
  }
}

}  // namespace vokri
