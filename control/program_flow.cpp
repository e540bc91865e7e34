#include <memory>

#include "control/load_text.h"
#include "control/options.h"
#include "control/system.h"
#include "display/display.h"
#include "font/font.h"
#include "machine/services.h"
#include "pager/pager.h"
#include "printer/print_document.h"
#include "printer/printer.h"
#include "text/text.h"

namespace vokri {

namespace {

void open_standard_input(System& system, TextInput& input) {
  input.file.reset();
  system.program.display_name = "STDIN";
  console_print(system.services, "Input from Standard Input\n");
}

// Start-up; the order matters: options after the probe ("go" uses it), the
// environment before the command line (so the command line wins), markers
// before any line is composed, detection only after loading, the display
// reset only once the font is in and the printer initialised.
[[noreturn]] void start_up(System& system, const std::vector<std::string>& words) {
  probe_screen(system);
  read_env_options(system);
  system.pager.line_state[0] = 0;
  TextInput input;
  if (!apply_command_line(system, words, input)) open_standard_input(system, input);
  set_marker_style(system, system.settings.marker_style);
  load_text(system, input);
  input.file.reset();
  if (system.settings.text_mode == MODE_AUTO) {
    system.settings.text_mode = detect_text_mode(system.program.line_table);
  }
  set_mode_label(system);
  load_font(system);
  int16_t kind = system.settings.printer_kind;
  if (kind != PRINTER_NONE) printer_puts(system.services, printer_sequences[kind].init);
  reset_display(system);
  if (kind == PRINTER_NONE) run_pager(system);
  print_document(system, system.program.line_table, system.program.last_line);
  reset_display(system);
  end_program(system.services, 0);
}

}  // namespace

int run_system(System& system, const std::vector<std::string>& words) {
  try {
    start_up(system, words);
  } catch (const ProgramEnd& end) {
    return end.code;
  }
}

int vokri_main(Services& services, const std::vector<std::string>& words) {
  // Large (the glyph store alone is 256 KiB): on the heap, not the stack.
  auto system = std::make_unique<System>(services);
  return run_system(*system, words);
}

}  // namespace vokri
