// Everything that lives for one run of the system, owned by one object so a
// test can run the whole program many times in one process; and each
// subsystem's view of it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "control/load_text.h"
#include "control/options.h"
#include "display/display.h"
#include "font/font.h"
#include "machine/services.h"
#include "pager/pager.h"
#include "printer/printer.h"
#include "text/settings.h"
#include "text/text.h"

namespace vokri {

struct System {
  explicit System(Services& s) : services(s) {}
  Services& services;
  Settings settings;
  ProgramRecords program;
  TextRecords text;
  FontRecords font;
  DisplayRecords display;
  PagerRecords pager;

  // Each subsystem's view of the run: what its operations read and write.
  // Built fresh at each call, so `draw_line(system, ...)` works from here.
  operator Services&() const { return services; }
  operator Options() { return {services, settings, display.screen_geometry}; }
  operator Loader() { return {services, program}; }
  operator Font() { return {services, font, settings.font_file_name}; }
  operator Printer() { return {services, settings.printer_kind, font}; }
  operator Display() {
    return {services, display, font, settings.vtext_mode, settings.printer_kind};
  }
  operator Text() { return {services, settings, text, display, font}; }
  operator Pager() { return {*this, pager, program.display_name}; }
};

// Runs the whole system on `services` with the command-line words (without
// the program's own name). Returns the exit code.
int vokri_main(Services& services, const std::vector<std::string>& words);
// The same on a System the caller owns (tests look at it afterwards).
int run_system(System& system, const std::vector<std::string>& words);
// Command-line words from the last to the first; returns whether a file
// name was among them (then `input` is that file, opened).
bool apply_command_line(System& system, const std::vector<std::string>& words, TextInput& input);

}  // namespace vokri
