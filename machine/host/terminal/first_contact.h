// What vokri tells a user whose set-up would give a useless screen or a
// silent wait, before the screen opens.
#pragma once

#include <optional>
#include <string>

namespace vokri {

// A hint for a locale whose character set has no Hangul (LANG unset, C,
// POSIX): every character of the text would show as a question mark.
// `codeset` is the locale's CODESET.
std::optional<std::string> locale_hint(const std::string& codeset);

// How typed text ends, with the terminal's end-of-file character (4 is
// Ctrl-D); nothing when the terminal has none.
std::optional<std::string> typed_input_hint(int end_of_file);

}  // namespace vokri
