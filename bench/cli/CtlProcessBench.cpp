// orvekctl as a script runs it: the whole process time of `orvekctl --simulate set report-rate
// 500` from fork to exit (catalog, devices, settings file, the write to the simulated mouse and
// its state saved), standalone and handed to a running orvek-driver (which answers once its
// worker has sent the report).  Target: below 100 ms either way on a shared two-core machine;
// about 25 ms of it is the dynamic loader resolving the platform library's desktop
// dependencies (`orvekctl --help` alone takes that long).
#include <benchmark/benchmark.h>
#include <signal.h>

#include <chrono>
#include <string>

#include "tests/app/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

const std::string kCtl = ORVEK_PROGRAM_DIR "orvekctl";
const std::string kProgram = ORVEK_PROGRAM_DIR "orvek-driver";

void RunSets(benchmark::State& state, const std::map<std::string, std::string>& env) {
  const char* rates[] = {"500", "1000"};  // a change every time
  int i = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    app_test::ChildProcess child(kCtl, {"--simulate", "set", "report-rate", rates[i++ % 2]}, env);
    const auto status = child.Wait(std::chrono::seconds(30));
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (status != 0) {
      state.SkipWithError(("orvekctl failed: " + child.Errors()).c_str());
      break;
    }
  }
}

void BM_CtlSetReportRateStandalone(benchmark::State& state) {
  testing_support::TempDir root;
  const auto env = app_test::IsolatedEnvironment(root.Path().string());
  RunSets(state, env);
}

void BM_CtlSetReportRateHandedToProgram(benchmark::State& state) {
  testing_support::TempDir root;
  auto env = app_test::IsolatedEnvironment(root.Path().string());
  env["TESSEL_BACKEND"] = "headless";
  env["ORVEK_REPORT_READY"] = "1";
  app_test::ChildProcess program(kProgram, {"--simulate"}, env);
  if (!program.WaitForLine("ready", std::chrono::seconds(30))) {
    state.SkipWithError(("the program did not start: " + program.Errors()).c_str());
    return;
  }
  RunSets(state, env);
  program.Signal(SIGTERM);
  program.Wait(std::chrono::seconds(30));
}

BENCHMARK(BM_CtlSetReportRateStandalone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_CtlSetReportRateHandedToProgram)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
