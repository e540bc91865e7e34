// vokri-preview: a printer stream rendered as the printed pages.
#include <cstdio>
#include <iostream>

#include "preview/preview.h"

// Help is tested before a parse error, so it wins when both are set; otherwise run_preview gets
// the parsed command with standard input, and its result becomes the exit status.
int main(int argc, char** argv) {
  using namespace vokri::preview;
  PreviewCommand command = parse_preview_command(std::vector<std::string>(argv + 1, argv + argc));
  if (command.help) {
    std::cout << preview_usage;
    return 0;
  }
  if (!command.error.empty()) {
    std::cerr << "vokri-preview: " << command.error << '\n' << preview_usage;
    return 2;
  }
  std::ios::sync_with_stdio(false);
  return run_preview(command, std::cin, std::cerr);
}
