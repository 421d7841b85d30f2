// The flashing tool's entry: the command line, the simulated bus it reaches through the bridge
// named in its environment, and its console output.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "sim/SimBridgeClient.h"
#include "tools/burntool/BurnTool.h"

int main(int argc, char** argv) {
  // The program name is dropped, because ParseBurnArguments expects only the arguments.
  std::vector<std::string> arguments(argv + 1, argv + argc);
  // Each line is flushed at once, so a program reading the console sees progress while it happens.
  auto print = [](const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  };
  std::string error;
  const std::optional<BurnOptions> options = ParseBurnArguments(arguments, error);
  if (!options) {
    print("Error: " + error + ".");
    print("Usage: burntool -dfu -pid:0x<pid> -vid:0x<vid> [-usagepage:0xffb1] [-usage:0x01] -bin:<package.fwpkg>");
    return burn_status::kUsage;
  }
  // Only the simulated bus can be reached. Without the bridge address in the environment, or when
  // the bridge does not answer, the tool stops with kNoBus before the package is even read.
  const char* address = std::getenv(sim::kBridgeVariable);
  if (address == nullptr || address[0] == '\0') {
    print(std::string("Error: no simulated device to flash (") + sim::kBridgeVariable +
          " is not set). This tool only flashes the simulated devices of orvek-driver --simulate; "
          "it has no upgrade protocol for real hardware, which was left untouched.");
    return burn_status::kNoBus;
  }
  sim::SimBridgeClient bus(address);
  if (!bus.Connected()) {
    print(std::string("Error: the simulated device bus ") + address + " does not answer; nothing was written.");
    return burn_status::kNoBus;
  }
  // This sleep callback is where real time passes; every wait inside BurnTool goes through it.
  BurnTool tool(bus, print, [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); });
  return tool.Run(*options);
}
