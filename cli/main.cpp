// orvekctl: every setting of the ORVEK gaming mice from the command line.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/CtlMain.h"

int main(int argc, char** argv) {
  const CtlResult result = RunCtl(std::vector<std::string>(argv + 1, argv + argc));
  std::fwrite(result.out.data(), 1, result.out.size(), stdout);
  std::fflush(stdout);
  std::fwrite(result.err.data(), 1, result.err.size(), stderr);
  return result.status;
}
