// What the program costs on the user's machine, measured from outside as a user's tools would:
// CPU time spent while it sits idle with the simulated devices (a fixed window after start),
// its resident memory 5 s after start, the time from its main window being mapped on the X
// server to the first frame on it (SDL backend, under xvfb-run -a), and, in this process, the
// resident memory after the main window has shown every page (the performance, lighting and
// device settings pages, as the figure has always been taken; then the key, macro and text pages
// as well).
// Aims: idle CPU 30 ms or less per 30 s; 35 MB after start, 50 MB after every page; the first
// frame with the window.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/DeviceMainDlg.h"
#include "bench/app/XWindowWatch.h"
#include "app/MainWindowIds.h"
#include "device/DeviceManager.h"
#include "platform/os/Folders.h"
#include "platform/os/Language.h"
#include "platform/os/TextConvert.h"
#include "platform/window/Backend.h"
#include "platform/window/HeadlessBackend.h"
#include "sim/SimDevice.h"
#include "sim/SimHidBackend.h"
#include "store/SettingsStore.h"
#include "tests/app/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;

const std::string kProgram = ORVEK_PROGRAM_DIR "orvek-driver";
constexpr auto kSettle = 5s;     // from start to the memory reading and the idle window
constexpr auto kIdleWindow = 30s;

// ---- readings of /proc ----

double ResidentMegabytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  }
  return 0;
}

// User plus system CPU time of a process (all its threads) in milliseconds.
double CpuMilliseconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // Fields after the command name, which may hold spaces: state is field 3, utime 14, stime 15.
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string skip;
  for (int i = 3; i < 14; ++i) fields >> skip;
  double user = 0, system = 0;
  fields >> user >> system;
  return (user + system) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::map<std::string, std::string> ProgramEnvironment(const std::string& root, const char* backend) {
  auto env = app_test::IsolatedEnvironment(root);
  env["TESSEL_BACKEND"] = backend;
  env["ORVEK_REPORT_READY"] = "1";
  for (const char* keep : {"DISPLAY", "XAUTHORITY"}) {
    if (const char* v = std::getenv(keep)) env[keep] = v;
  }
  return env;
}

bool NeedsDisplay(benchmark::State& state, const char* backend) {
  if (std::string(backend) == "sdl" && std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no DISPLAY: run this benchmark under xvfb-run -a");
    return true;
  }
  return false;
}

// ---- idle CPU and memory after start ----

void IdleCost(benchmark::State& state, const char* backend) {
  if (NeedsDisplay(state, backend)) return;
  double cpu = 0, rss = 0;
  for (auto _ : state) {
    testing_support::TempDir root;
    const auto start = std::chrono::steady_clock::now();
    app_test::ChildProcess child(kProgram, {"--simulate"}, ProgramEnvironment(root.Path().string(), backend));
    if (!child.WaitForLine("ready", 30s)) {
      state.SkipWithError(("the program did not paint: " + child.Errors()).c_str());
      break;
    }
    std::this_thread::sleep_until(start + kSettle);
    rss = ResidentMegabytes(child.Pid());
    const double before = CpuMilliseconds(child.Pid());
    std::this_thread::sleep_for(kIdleWindow);
    cpu = CpuMilliseconds(child.Pid()) - before;
    state.SetIterationTime(cpu / 1000.0);
    child.Signal(SIGTERM);
    child.Wait(30s);
  }
  state.counters["idle_cpu_ms_per_30s"] = cpu;
  state.counters["rss_MB_5s"] = rss;
}

void BM_IdleCostHeadless(benchmark::State& state) {
  IdleCost(state, "headless");
}
void BM_IdleCostSdl(benchmark::State& state) {
  IdleCost(state, "sdl");
}

// ---- mapped to painted, seen from the X server ----

void BM_MappedToPainted(benchmark::State& state) {
  if (NeedsDisplay(state, "sdl")) return;
  XWindowWatch watch;
  if (!watch.IsOpen()) {
    state.SkipWithError("cannot open the display");
    return;
  }
  double mappedMs = 0;
  for (auto _ : state) {
    testing_support::TempDir root;
    watch.ListenForMaps();
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + 30s;
    app_test::ChildProcess child(kProgram, {"--simulate"}, ProgramEnvironment(root.Path().string(), "sdl"));
    // The first top-level window mapped is the main window.
    const unsigned long mapped = watch.WaitForMap(deadline);
    const auto mappedAt = std::chrono::steady_clock::now();
    if (mapped == 0) {
      state.SkipWithError("no window was mapped");
      break;
    }
    bool painted = false;
    while (!painted && std::chrono::steady_clock::now() < deadline) {
      painted = watch.ShowsAFrame(mapped);
      if (!painted) std::this_thread::sleep_for(200us);
    }
    const auto paintedAt = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(paintedAt - mappedAt).count());
    mappedMs = std::chrono::duration<double, std::milli>(mappedAt - start).count();
    child.Signal(SIGTERM);
    child.Wait(30s);
    if (!painted) {
      state.SkipWithError("the window stayed blank");
      break;
    }
  }
  state.counters["start_to_mapped_ms"] = mappedMs;
}

// ---- memory after every page, in this process ----

template <typename Done>
bool PumpUntil(Done done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    plat::GetHeadlessBackend()->PumpUntilIdle();
  }
  return true;
}

void BM_ResidentAfterEveryPage(benchmark::State& state) {
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);  // as the program's main sets it
  std::string error;
  if (!plat::InitWindowBackend(plat::BackendKind::Headless, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  plat::SetAppFolder(plat::FromUtf8(ORVEK_PROGRAM_DIR));
  plat::CurrentLanguage = plat::kLangEnglish;
  testing_support::TempDir config, data;
  testing_support::ScopedEnv configHome("XDG_CONFIG_HOME", config.Path().string());
  sim::SimHidBackend bus;
  auto mouse = sim::SimDevice::WiredMouse(0x7A3C, 0x1101);
  bus.Plug(mouse);
  DeviceManager manager;
  manager.SetBackend(&bus);
  SettingsStore store;
  const double base = ResidentMegabytes(getpid());
  double started = 0, pages = 0, allTabs = 0;
  for (auto _ : state) {
    DeviceMainDlg::Parts parts;
    parts.manager = &manager;
    parts.store = &store;
    parts.settingsFolder = plat::FromUtf8(data.Path().string());
    parts.useTrayIcon = false;
    DeviceMainDlg dlg(parts, {});
    dlg.Create(nullptr, L"ORVEK Driver", DeviceMainDlg::kWindowStyle, 0, Tessel::CRect(0, 0, 1280, 780));
    dlg.ShowWindow(plat::SW_SHOWNORMAL);
    if (!PumpUntil([&] { return dlg.IsConnected() && dlg.Protocol().DataLoaded(); }, 10s)) {
      state.SkipWithError("the simulated mouse was not read");
      break;
    }
    started = ResidentMegabytes(getpid());
    dlg.OnMessage(frame_id::kDeviceList, 2, 0, 0);
    PumpUntil([&] { return dlg.Link().IsTaskQueueEmpty(); }, 10s);
    for (int tab : {frame_id::kPerformanceTab, frame_id::kLightingTab, frame_id::kDeviceSettingsTab}) {
      dlg.ShowTabItem(tab);
      plat::GetHeadlessBackend()->PumpUntilIdle();
    }
    pages = ResidentMegabytes(getpid());
    // The pages the figure above has always covered, then the rest of the tabs.
    for (int tab : {frame_id::kKeyTab, frame_id::kMacroTab, frame_id::kTextTab}) {
      dlg.ShowTabItem(tab);
      plat::GetHeadlessBackend()->PumpUntilIdle();
    }
    allTabs = ResidentMegabytes(getpid());
  }
  state.counters["rss_MB_before_window"] = base;
  state.counters["rss_MB_connected"] = started;
  state.counters["rss_MB_every_page"] = pages;
  state.counters["rss_MB_all_tabs"] = allTabs;
  manager.SetBackend(nullptr);
}

BENCHMARK(BM_IdleCostHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_IdleCostSdl)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_MappedToPainted)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ResidentAfterEveryPage)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
