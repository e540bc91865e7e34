/*
 * Installs a marker style: its four strings go into the records that match_marker() reads, and its
 * on-marker into a function-key label. The rows are not cut again here, so that is left to the
 * caller.
 */
#include <algorithm>
#include <cstring>

#include "display/display.h"
#include "text/reading.h"
#include "text/text.h"

namespace vokri {

namespace {

void copy_marker(char (&to)[20], const char* from) {
  std::strncpy(to, from, sizeof to - 1);
  // strncpy() adds no terminator when the source fills the space.
  to[sizeof to - 1] = '\0';
}

}  // namespace

void set_marker_style(const Text& text, int16_t style) {
  // Options and the pager give 0 to 2 only.
  if (style < 0 || style >= kMarkerStyles) return;
  const MarkerStrings& row = marker_strings(style);
  auto& set = text.records.marker_set;
  copy_marker(set[0], row.on);
  copy_marker(set[1], row.off);
  copy_marker(set[2], row.alternate_on);
  copy_marker(set[3], row.alternate_off);
  char label[7] = "      ";
  // Copies no terminator, so the padding after it stays: "[:" gives "[:" and four spaces.
  std::memcpy(label, row.on, std::min<size_t>(std::strlen(row.on), 6));
  set_fkey_label(text.display, 1, label);
}

void next_marker_style(const Text& text) {
  int16_t& style = text.settings.marker_style;
  style = static_cast<int16_t>(style + 1);
  if (style == kMarkerStyles) style = 0;
  set_marker_style(text, style);
}

}  // namespace vokri
