// vokri on the user's terminal: the emulated PC shown and fed by the
// terminal host, the system run on it with the command line as it is.
#include <langinfo.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control/system.h"
#include "machine/host/monitor/monitor.h"
#include "machine/host/terminal/first_contact.h"
#include "machine/host/terminal/signals.h"
#include "machine/host/terminal/terminal_host.h"
#include "machine/pc/pc.h"
#include "text/opinion/opinion.h"

namespace {

// sysexits' EX_SOFTWARE: a fault of vokri itself, not of the text or options.
constexpr int kInternalErrorCode = 70;

// The system's own usage (-h) is Japanese and ends with 1; this is for
// everyone else.
constexpr const char kHelp[] =
    "usage: vokri [-option ...] [file]\n"
    "Shows a Korean (Hangul) text from Japanese DOS PCs page by page, or prints\n"
    "it; without a file the text comes from standard input.\n"
    "  -an          Shift_JIS with Hangul between on/off markers ([: :] by default)\n"
    "  -o, -jh      the markers are [ ] or { }\n"
    "  -kw          every double-byte code is a Hangul font code (Korean Writer)\n"
    "  -ks          KS C 5601 (EUC-KR)\n"
    "               (without one of these, the kind is guessed from the text)\n"
    "  -fFONT       another Hangul font (FONTX2, or bare 16 x 16 in KS C 5601 order)\n"
    "  -e, -2       print instead of viewing: ESC/P, or NEC PC-PR201\n"
    "  -tN          tab stops every N columns (8)\n"
    "  -v, -go      for the vtext console driver, and for garbled Hangul\n"
    "  -h           the usage, in Japanese\n"
    "  --version    the version\n"
    "Options start with '-' or '/'; of two that conflict the leftmost wins, and the\n"
    "environment variable VOKRI holds default option words.\n"
    "Printing goes to VOKRI_PRN: a file or device, or '|command'; unset, to lp -o raw.\n"
    "Keys: Page Down and Page Up page, Down and Up scroll, F1 the text mode,\n"
    "F2 markers, /word search, h help, q or Esc quits.\n"
    "Exit status: 0 after viewing or printing, 1 for a bad option, text or font.\n"
    "See man vokri.\n";

void report(const std::string& text, bool utf8) {
  std::string safe = vokri::terminal_safe_text(text, utf8);
  if (!safe.empty() && safe.back() != '\n') safe += '\n';
  std::fputs(safe.c_str(), stderr);
}

// 0 once standard output has taken what was written to it.
int flushed() {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  std::fprintf(stderr, "vokri: can't write to standard output: %s\n", std::strerror(errno));
  return 1;
}

// A run ended by a signal gives its print job up instead of waiting for a
// command that may not be reading.
bool close_printer(vokri::PrinterChannel& printer) {
  bool closed = vokri::pending_terminal_signal() != 0 || printer.close();
  if (int signal_number = vokri::pending_terminal_signal()) {
    printer.abandon(signal_number);
    return true;
  }
  return closed;
}

// The text's form as a second opinion reads it, where vokri would show it
// otherwise.
std::optional<std::string> form_hint_for(const vokri::System& system) {
  const auto& program = system.program;
  const auto& settings = system.settings;
  bool from_file = program.display_name != "STDIN";
  // The opinion reads no more than its sample; one byte more tells it the
  // text goes on. A stream still coming is not waited for.
  std::string_view start = program.text ? program.text->view_coming(vokri::TextStore::SHOWING, 0,
                                                                    vokri::kOpinionSample + 1, 0)
                                        : std::string_view();
  return vokri::viewer_hint(from_file ? program.display_name : "", start, settings.text_mode,
                            settings.marker_style, program.mode_detected);
}

// `hint`: said before the screen opened, and said again once it is closed,
// where it can be read.
int run(const std::vector<std::string>& words, const std::optional<std::string>& hint) {
  vokri::TerminalHost host;
  vokri::Pc pc(host.pc_config(), host);
  host.attach(pc);
  auto system = std::make_unique<vokri::System>(pc);
  vokri::Monitor monitor(system->font);
  host.set_monitor(&monitor);
  std::optional<std::string> form_hint;
  host.before_screen([&] {
    form_hint = form_hint_for(*system);
    if (form_hint) report(*form_hint, host.utf8());
  });

  int code = vokri::run_system(*system, words);
  bool printed = close_printer(host.printer());
  host.finish();

  if (hint && host.showed_screen()) report(*hint, host.utf8());
  if (form_hint && host.showed_screen()) report(*form_hint, host.utf8());
  for (const std::string& message : host.messages()) report(message, host.utf8());
  if (!host.printer().command_output().empty()) {
    report(host.printer().command_output(), host.utf8());
  }
  if (!printed) {
    report("vokri: " + host.printer().error(), host.utf8());
    if (code == 0) code = 1;
  }
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  // The characters the terminal shows and the system's error messages are
  // all the user's locale decides here: its other parts are never loaded.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  vokri::install_terminal_signals();
  std::vector<std::string> words(argv + 1, argv + argc);
  if (std::find(words.begin(), words.end(), "--version") != words.end()) {
    std::printf("vokri %s\n", VOKRI_VERSION);
    return flushed();
  }
  if (std::find(words.begin(), words.end(), "--help") != words.end()) {
    std::fputs(kHelp, stdout);
    return flushed();
  }
  std::optional<std::string> hint = vokri::locale_hint(nl_langinfo(CODESET));
  if (hint) report(*hint, false);
  int code = 0;
  try {
    code = run(words, hint);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vokri: %s\n", error.what());
    code = kInternalErrorCode;
  }
  if (int signal_number = vokri::pending_terminal_signal()) {
    vokri::reraise_terminal_signal(signal_number);
    code = 128 + signal_number;
  }
  return code;
}
