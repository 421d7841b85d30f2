// A whole firmware flash of the simulated Kestrel against the waits the flashing takes by design
// (the boot loader's start after the switch, the firmware's start after the image): once with
// the flashing tool's code in this process, once as the program runs it, a process of its own
// reaching the simulated bus through the bridge.  "overhead_ms" is what the flash costs beyond
// the designed waits.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "device/FlashToolSession.h"
#include "platform/os/TextConvert.h"
#include "sim/SimBridgeServer.h"
#include "sim/SimHidBackend.h"
#include "tools/burntool/BurnTool.h"

namespace {

const std::string kPackage = std::string(ORVEK_PROGRAM_DIR) + "firmware/7a3c_1101_1.0.12.fwpkg";

double DesignedWaitMs() {
  const BurnTool::Waits waits;
  return waits.afterEnter + waits.afterReboot;
}

void Report(benchmark::State& state, double totalMs) {
  const double perFlash = totalMs / static_cast<double>(state.iterations());
  state.counters["flash_ms"] = perFlash;
  state.counters["designed_wait_ms"] = DesignedWaitMs();
  state.counters["overhead_ms"] = perFlash - DesignedWaitMs();
}

void BM_FlashInProcess(benchmark::State& state) {
  sim::SimHidBackend bus;
  auto mouse = sim::SimDevice::WiredMouse(0x7a3c, 0x1101);
  bus.Plug(mouse);
  std::string error;
  const auto options = ParseBurnArguments(
      {"-dfu", "-pid:0x1101", "-vid:0x7a3c", "-usagepage:0xffb1", "-usage:0x01", "-bin:" + kPackage}, error);
  double totalMs = 0;
  for (auto _ : state) {
    BurnTool tool(bus, [](const std::string&) {},
                  [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); });
    const auto start = std::chrono::steady_clock::now();
    if (tool.Run(*options) != burn_status::kDone) state.SkipWithError("the flash failed");
    totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  Report(state, totalMs);
}
BENCHMARK(BM_FlashInProcess)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FlashToolProcessThroughTheBridge(benchmark::State& state) {
  sim::SimHidBackend bus;
  auto mouse = sim::SimDevice::WiredMouse(0x7a3c, 0x1101);
  bus.Plug(mouse);
  sim::SimBridgeServer bridge(bus);
  if (!bridge.Start()) {
    state.SkipWithError("no bridge");
    return;
  }
  const std::wstring tool = plat::FromUtf8(std::string(ORVEK_PROGRAM_DIR) + "BurnTool/burntool");
  const std::vector<std::wstring> arguments = {L"-dfu",        L"-pid:0x1101", L"-vid:0x7a3c", L"-usagepage:0xffb1",
                                               L"-usage:0x01", L"-bin:" + plat::FromUtf8(kPackage)};
  double totalMs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const FlashToolResult result =
        FlashToolSession().Run(tool, arguments, {{sim::kBridgeVariable, bridge.Address()}}, {});
    totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!result.succeeded) state.SkipWithError("the flash failed");
  }
  Report(state, totalMs);
}
BENCHMARK(BM_FlashToolProcessThroughTheBridge)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
