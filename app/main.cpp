// orvek-driver: the configuration program of the ORVEK gaming mice.
#include <malloc.h>

#include <string>
#include <vector>

#include "app/ProgramMain.h"

namespace {

// Window-sized pixel buffers (a 1280 x 780 frame is 4 MB) come and go with every present.  By
// default the allocator raises its mmap threshold after the first such buffer is freed, and the
// later ones then stay in the heap for good; a fixed threshold hands every large buffer back to
// the system when it is freed.
constexpr int kLargeBlockBytes = 256 * 1024;

}  // namespace

int main(int argc, char** argv) {
  mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return RunDriver(arguments);
}
