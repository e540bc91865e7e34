// Options: the environment's and the command line's option words.
#pragma once

#include <string_view>

#include "display/display.h"
#include "text/settings.h"

namespace vokri {

class Services;

// What the options write: the settings, and the ring of the probed screen.
struct Options {
  Services& services;
  Settings& settings;
  ScreenGeometry& screen_geometry;
};

// Applies the words of the environment variable VOKRI, left to right.
void read_env_options(const Options& options);
// `word` is the option word without its marking '-' or '/' (environment
// words whole); `as_typed` is the word as the user wrote it, for messages.
void parse_option(const Options& options, std::string_view word, std::string_view as_typed);
// Writes the usage screen and ends the program with exit code 1.
[[noreturn]] void show_usage(Services& services);

}  // namespace vokri
