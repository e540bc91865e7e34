#include <algorithm>
#include <cstring>

#include "control/system.h"

namespace vokri {

namespace {

void copy_marker(char (&to)[20], const char* from) {
  std::strncpy(to, from, sizeof to - 1);
  to[sizeof to - 1] = '\0';
}

}  // namespace

void set_marker_style(System& system, int16_t style) {
  // Options and the pager give 0 to 2 only.
  if (style < 0 || style >= kMarkerStyles) return;
  const MarkerStrings& row = marker_strings(style);
  auto& set = system.text.marker_set;
  copy_marker(set[0], row.on);
  copy_marker(set[1], row.off);
  copy_marker(set[2], row.alternate_on);
  copy_marker(set[3], row.alternate_off);
  char label[7] = "      ";
  std::memcpy(label, row.on, std::min<size_t>(std::strlen(row.on), 6));
  std::memcpy(system.display.fkey_labels[1], label, sizeof label);
}

}  // namespace vokri
