// terminfo kept apart, as term.h defines macros named like ordinary words
// (lines, columns).
#include "machine/host/terminal/frame_writer.h"
// After every other header.
#include <term.h>

#include <algorithm>
#include <cctype>
#include <string_view>

namespace vokri {

namespace {

// tigetstr returns null for a capability the type lacks and -1 for a name that is no string
// capability; both become an empty string, so callers need only test empty().
std::string string_capability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return without_padding(value);
}

bool flag(const char* name) { return tigetflag(name) > 0; }

}  // namespace

// Drops terminfo's delay marks, as these strings are written without tputs: "A$<50/>B" comes out
// as "AB".
std::string without_padding(std::string_view control) {
  std::string out;
  for (size_t i = 0; i < control.size();) {
    if (control.substr(i, 2) == "$<") {
      size_t end = i + 2;
      while (end < control.size() &&
             (std::isdigit(static_cast<unsigned char>(control[end])) || control[end] == '.' ||
              control[end] == '*' || control[end] == '/'))
        ++end;
      // A "$<" with nothing between it and ">", or never closed, is no delay mark and is copied as
      // ordinary text.
      if (end > i + 2 && end < control.size() && control[end] == '>') {
        i = end + 1;
        continue;
      }
    }
    out += control[i++];
  }
  return out;
}

// The terminal type must already be loaded (setupterm), since the tiget calls read the current
// one.
TerminalStrings terminfo_strings() {
  TerminalStrings s;
  s.cup = string_capability("cup");
  s.hpa = string_capability("hpa");
  s.csr = string_capability("csr");
  s.ind = string_capability("ind");
  s.ri = string_capability("ri");
  s.indn = string_capability("indn");
  s.rin = string_capability("rin");
  s.clear = string_capability("clear");
  s.el = string_capability("el");
  s.sgr0 = string_capability("sgr0");
  s.bold = string_capability("bold");
  s.rev = string_capability("rev");
  s.setaf = string_capability("setaf");
  s.setab = string_capability("setab");
  s.smcup = string_capability("smcup");
  s.rmcup = string_capability("rmcup");
  s.civis = string_capability("civis");
  s.cnorm = string_capability("cnorm");
  s.cud1 = string_capability("cud1");
  // The 64 colour pairs of the PC's eight colours, as a curses program would
  // need them.
  s.colours =
      tigetnum("colors") >= 8 && tigetnum("pairs") > 64 && !s.setaf.empty() && !s.setab.empty();
  s.default_colours =
      s.colours && (!string_capability("op").empty() || !string_capability("oc").empty());
  s.bce = flag("bce");
  // With xenl the wrap waits for the next character, so only am without it counts.
  s.last_cell_wraps = flag("am") && !flag("xenl");
  // An absent number is negative; as 0 it makes take_size fall back to its default.
  s.type_rows = std::max(tigetnum("lines"), 0);
  s.type_columns = std::max(tigetnum("cols"), 0);
  return s;
}

// Parameters count from 0: on 24 rows, leaving_bytes passes 0 and 23 for csr.
std::string with_parameters(const std::string& control, int first, int second) {
  const char* filled = tiparm(control.c_str(), first, second);
  return filled ? filled : "";
}

}  // namespace vokri
