// orvek-driver: the configuration program of the ORVEK gaming mice.
#include <string>
#include <vector>

#include "app/ProgramMain.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return RunDriver(arguments);
}
