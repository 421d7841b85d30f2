// orvek-driver from process start to its first painted frame, and its resident memory then:
// started with the simulated devices, on the headless backend and (when the benchmark itself
// runs on a display, e.g. under xvfb-run -a) on the SDL backend.  Targets: below 300 ms to the
// first frame, below 60 MB resident.
#include <benchmark/benchmark.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/app/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

const std::string kProgram = ORVEK_PROGRAM_DIR "orvek-driver";

// VmRSS of a process in MB, 0 when it cannot be read.
double ResidentMegabytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  }
  return 0;
}

void StartToFirstFrame(benchmark::State& state, const char* backend) {
  if (std::string(backend) == "sdl" && std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no DISPLAY: run this benchmark under xvfb-run -a");
    return;
  }
  double rss = 0;
  for (auto _ : state) {
    state.PauseTiming();
    testing_support::TempDir root;
    auto env = app_test::IsolatedEnvironment(root.Path().string());
    env["TESSEL_BACKEND"] = backend;
    env["ORVEK_REPORT_READY"] = "1";
    for (const char* keep : {"DISPLAY", "XAUTHORITY"}) {
      if (const char* v = std::getenv(keep)) env[keep] = v;
    }
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    app_test::ChildProcess child(kProgram, {"--simulate"}, env);
    const bool ready = child.WaitForLine("ready", std::chrono::seconds(30));
    const auto painted = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(painted - start).count());
    if (!ready) {
      state.SkipWithError(("the program did not paint: " + child.Errors()).c_str());
      break;
    }
    rss = ResidentMegabytes(child.Pid());
    child.Signal(SIGTERM);
    child.Wait(std::chrono::seconds(30));
  }
  state.counters["rss_MB"] = rss;
}

void BM_StartToFirstFrameHeadless(benchmark::State& state) {
  StartToFirstFrame(state, "headless");
}
void BM_StartToFirstFrameSdl(benchmark::State& state) {
  StartToFirstFrame(state, "sdl");
}

BENCHMARK(BM_StartToFirstFrameHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartToFirstFrameSdl)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
