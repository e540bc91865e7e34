/*
 * One table serves both directions: mode_name searches it by number and mode_of_name by text, so
 * each name given out is also read back as its mode.
 */
#include <cctype>

#include "chars/chars.h"

namespace vokri {

namespace {

struct ModeName {
  int16_t mode;
  const char* name;
};
constexpr ModeName kModeNames[] = {
    {MODE_AN, "AN"}, {MODE_TEXT, "TEXT"}, {MODE_KW, "KW"}, {MODE_KS, "KS"}, {MODE_AUTO, "AUTO"}};

// Only `a` is folded, so `b` must already be upper case, as the table's names are: "ks" matches
// "KS".
bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != static_cast<unsigned char>(b[i]))
      return false;
  return true;
}

}  // namespace

const char* mode_name(int16_t mode) {
  for (const ModeName& m : kModeNames)
    if (m.mode == mode) return m.name;
  return "AUTO";
}

std::optional<int16_t> mode_of_name(std::string_view name) {
  for (const ModeName& m : kModeNames)
    if (same_ignoring_case(name, m.name)) return m.mode;
  return std::nullopt;
}

}  // namespace vokri
