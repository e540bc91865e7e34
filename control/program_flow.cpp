#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "control/load_text.h"
#include "control/options.h"
#include "control/system.h"
#include "display/display.h"
#include "font/font.h"
#include "machine/services.h"
#include "pager/pager.h"
#include "printer/printer.h"
#include "printer/run/print_document.h"
#include "text/text.h"

namespace vokri {

namespace {

// Detection looks at no more than its first pieces hold.
constexpr size_t kDetectionBytes = 1000 * 255 + 1;

// A text that can't be read is not shown in part.
[[noreturn]] void unreadable_input(System& system, bool named) {
  const std::string& name = system.program.display_name;
  console_print(system.services, named ? "Can't read file '" + name + "'\n"
                                       : std::string("Can't read Standard Input\n"));
  end_program(system.services, 1);
}

// What detection looks at, and what is there before the first page. A
// stream still coming is not waited for beyond a page of lines and the line
// after it (the first page's rows and the one whose state it leaves): the
// mode is told from what has come by then.
std::string_view first_look(const System& system, TextStore& store) {
  const auto page_lines =
      static_cast<size_t>(std::max<int>(system.display.screen_geometry.last_row, 1));
  size_t line_feeds = 0;
  size_t counted = 0;
  for (;;) {
    std::string_view text = store.view_coming(TextStore::SHOWING, 0, kDetectionBytes, 0);
    if (text.size() >= kDetectionBytes || store.ended()) return text;
    line_feeds += static_cast<size_t>(
        std::count(text.begin() + static_cast<std::ptrdiff_t>(counted), text.end(), '\n'));
    counted = text.size();
    if (line_feeds >= page_lines) return text;
    store.view_coming(TextStore::SHOWING, 0, kDetectionBytes, counted + 1);
  }
}

void open_standard_input(System& system, TextInput& input) {
  input.file.reset();
  system.program.display_name = "STDIN";
  console_print(system.services, "Input from Standard Input\n");
}

// Printing a text into its own file would destroy it as it is printed:
// refused before anything is read or written.
void refuse_printing_into_the_text(System& system, bool named) {
  if (system.settings.printer_kind == PRINTER_NONE) return;
  const std::string& name = system.program.display_name;
  if (!system.services.printer_overwrites(named ? std::optional(name) : std::nullopt)) return;
  console_print(
      system.services,
      named ? "Can't print file '" + name + "' into itself: the printer output is that file\n"
            : std::string(
                  "Can't print Standard Input into itself: the printer output is that file\n"));
  end_program(system.services, 1);
}

// Start-up; the order matters: options after the probe ("go" uses it), the
// environment before the command line (so the command line wins), markers
// before any line is composed, detection only after loading, the display
// reset only once the font is in and the printer initialised.
[[noreturn]] void start_up(System& system, const std::vector<std::string>& words) {
  probe_screen(system);
  read_env_options(system);
  TextInput input;
  bool named = apply_command_line(system, words, input);
  if (!named) open_standard_input(system, input);
  refuse_printing_into_the_text(system, named);
  set_marker_style(system, system.settings.marker_style);
  load_text(system, input);
  std::string_view first = first_look(system, *system.program.text);
  if (system.settings.text_mode == MODE_AUTO) {
    system.settings.text_mode = detect_text_mode(first, system.display.screen_geometry.columns);
    system.program.mode_detected = true;
  }
  set_mode_label(system);
  // Rows start with Hangul off, and are cut once the mode is known.
  start_rows(system, system.program.text);
  cut_ready_through_offset(system, kFirstCutBytes);
  if (system.program.text->failed()) unreadable_input(system, named);
  const RowTable& rows = system.text.line_table;
  set_line_count(system.display, last_line(rows), !rows.cut_done);
  load_font(system);
  int16_t kind = system.settings.printer_kind;
  if (kind != PRINTER_NONE) printer_puts(system.services, printer_sequences[kind].init);
  reset_display(system);
  if (kind == PRINTER_NONE) run_pager(system);
  print_document(system, system.text.line_table);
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
