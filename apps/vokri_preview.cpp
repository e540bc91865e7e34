// vokri-preview: a printer stream rendered as the printed pages.
#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <iostream>

#include "machine/host/common/safe_lines.h"
#include "preview/preview.h"

int main(int argc, char** argv) {
  using namespace vokri::preview;
  std::setlocale(LC_CTYPE, "");
  bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  // Messages name files and repeat option words: filtered as vokri filters
  // what comes from outside.
  vokri::SafeLines safe(std::cerr, utf8);
  std::ostream err(&safe);
  PreviewCommand command = parse_preview_command(std::vector<std::string>(argv + 1, argv + argc));
  if (command.help) {
    std::cout << preview_usage;
    return 0;
  }
  if (!command.error.empty()) {
    err << "vokri-preview: " << command.error << '\n' << preview_usage;
    return 2;
  }
  std::ios::sync_with_stdio(false);
  return run_preview(command, err);
}
