// The paper the user's locale prints on: glibc's LC_PAPER.
#include <langinfo.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "preview/preview.h"

namespace vokri::preview {

namespace {

// The name the environment gives LC_PAPER, in POSIX's order of precedence.
std::string locale_name_from_environment() {
  for (const char* variable : {"LC_ALL", "LC_PAPER", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return value;
  }
  return "";
}

bool is_c_locale(const char* name) {
  return std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0 ||
         std::strncmp(name, "C.", 2) == 0;
}

}  // namespace

PaperSheet default_paper() {
  const char* loaded = std::setlocale(LC_PAPER, "");
  int width_mm = 0, height_mm = 0;
#ifdef __GLIBC__
  // glibc hands the millimetres over as the pointer's value.
  if (loaded && !is_c_locale(loaded)) {
    width_mm = static_cast<int>(reinterpret_cast<intptr_t>(nl_langinfo(_NL_PAPER_WIDTH)));
    height_mm = static_cast<int>(reinterpret_cast<intptr_t>(nl_langinfo(_NL_PAPER_HEIGHT)));
  }
#endif
  std::string name = locale_name_from_environment();
  if (is_c_locale(name.c_str())) name.clear();
  return paper_for_locale(name, width_mm, height_mm);
}

}  // namespace vokri::preview
