// vokri-conv: the texts vokri reads, as UTF-8 on standard output; and UTF-8
// written back into vokri's forms.
#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "convert/converter.h"
#include "machine/host/common/safe_lines.h"

int main(int argc, char** argv) {
  std::setlocale(LC_CTYPE, "");
  bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  // Messages name files and repeat words from the command line.
  vokri::SafeLines safe(std::cerr, utf8);
  std::ostream err(&safe);
  std::vector<std::string> args(argv + 1, argv + argc);
  vokri::convert::FdSink out(1);
  return vokri::convert::run_converter(args, out, err);
}
