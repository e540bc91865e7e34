// vokri-sim: the system on a scripted emulated PC.
#include <iostream>
#include <string>
#include <vector>

#include "machine/host/sim_run.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return vokri::run_simulator(args, std::cout, std::cerr);
}
