// vokri-conv: the texts vokri reads, as UTF-8 on standard output; and UTF-8
// written back into vokri's forms.
#include <iostream>
#include <string>
#include <vector>

#include "convert/converter.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  vokri::convert::FdSink out(1);
  return vokri::convert::run_converter(args, out, std::cerr);
}
