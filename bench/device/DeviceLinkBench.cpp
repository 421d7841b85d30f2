// The device link's costs: the CPU an idle device worker uses with one simulated mouse (it
// sleeps until there is work: polls_per_second should be 0), how soon a sleeping worker sends
// a queued task to the mouse and hands on a report from it (aims: 1 ms and 2 ms), and the round
// trip of one command whose reply comes at once.
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <algorithm>
#include <atomic>
#include <vector>

#include "device/DeviceLink.h"
#include "sim/SimHidBackend.h"

namespace {

constexpr int kVid = 0x1A2B;
constexpr int kPid = 0x0101;
constexpr int kModel = 101;

// A DeviceView that ignores every call except device state: it remembers the type last reported
// with a state above 0 and returns it from GetSelectDevice.
class ListView : public DeviceView {
 public:
  void SetAllDeviceState(int) override {}
  void SetDeviceState(int type, int, int state) override {
    if (state > 0) m_online = type;
  }
  void SetDeviceVersion(int, int) override {}
  void SetDeviceBattery(int, int, int) override {}
  void SetSelectDevice(int) override {}
  int GetSelectDevice() override { return m_online; }
  void SetConnectionView(ConnectionView) override {}
  void ShowMouseNotReachable() override {}
  void CloseAuxiliaryWindows() override {}
  void SetInaccessibleDevices(const std::vector<std::string>&) override {}
  void SetBattery(int, int) override {}
  void SetMouseVersionLabel(const std::wstring&) override {}
  void SetReceiverVersionLabel(const std::wstring&) override {}
  void SetCurrentProfile(int, const std::wstring&) override {}
  void RefreshKeyPage() override {}
  void RefreshMacroPage() override {}
  void RefreshPerformancePage() override {}
  void RefreshLightingPage() override {}
  void ShowDpiStage(int, int) override {}
  void PerformHostAction(int, int) override {}
  void CloseWaitDialog() override {}

 private:
  int m_online = 0;
};

// Counts the CPU of every thread in the process, so the device worker's time is included alongside
// the benchmark thread's.
double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Keeps the registry file of the refresh out of the user's own settings; removed afterwards.
class ScratchConfig {
 public:
  ScratchConfig() {
    // mkdtemp fills in the XXXXXX in place; when it fails the folder stays empty, XDG_CONFIG_HOME
    // is left as it was and nothing is removed at the end.
    std::string pattern = (std::filesystem::temp_directory_path() / "orvek-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) m_folder = pattern;
    if (!m_folder.empty()) setenv("XDG_CONFIG_HOME", m_folder.c_str(), 1);
  }
  ~ScratchConfig() {
    std::error_code ignored;
    if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
  }
  ScratchConfig(const ScratchConfig&) = delete;
  ScratchConfig& operator=(const ScratchConfig&) = delete;

 private:
  std::string m_folder;
};

void BM_IdleWorkerCpu(benchmark::State& state) {
  ScratchConfig config;
  sim::SimHidBackend bus;
  auto mouse = sim::SimDevice::WiredMouse(kVid, kPid);
  bus.Plug(mouse);
  DeviceManager manager;
  manager.SetBackend(&bus);
  manager.AddSupportedDevice(kVid, kPid, L"", kModel, 0);
  ListView view;
  DeviceLink link(view, manager);
  link.SetDeviceState();
  if (!link.IsPresent()) state.SkipWithError("the simulated mouse was not opened");

  double cpu = 0, wall = 0;
  std::uint64_t reads = 0;
  for (auto _ : state) {
    // The worker runs only for the 5 s window, so its start and stop cost nothing in the reading.
    link.StartWorker();
    const std::uint64_t readsBefore = mouse->ReadCount();
    const double cpuBefore = ProcessCpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(5));
    cpu += ProcessCpuSeconds() - cpuBefore;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    reads += mouse->ReadCount() - readsBefore;
    link.StopWorker();
  }
  // E.g. 0.05 s of CPU over 5 s of wall time gives 1 %; reads divided by wall time gives reads of
  // the mouse per second, which stays 0 while the worker only sleeps.
  state.counters["cpu_percent_of_one_core"] = 100.0 * cpu / wall;
  state.counters["polls_per_second"] = static_cast<double>(reads) / wall;
  manager.SetBackend(nullptr);
}
BENCHMARK(BM_IdleWorkerCpu)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A status command per task; notifications are counted.
class SendingRunner : public DeviceTaskRunner {
 public:
  explicit SendingRunner(DeviceManager& manager) : m_manager(manager) {}
  // Sends the same command for every task kind, whatever the DeviceTask is, so each queued task
  // yields one write to the mouse.
  void RunDeviceTask(DeviceTask) override {
    unsigned char report[kReportLength] = {0x06, 0x05};
    m_manager.SendCommand(report, true);
  }
  void HandleNotification(const unsigned char* report, int) override {
    // Called from the worker thread while the benchmark thread reads the count, hence the atomic.
    if (report[1] == 0xFA) notifications.fetch_add(1);
  }
  std::atomic<int> notifications{0};

 private:
  DeviceManager& m_manager;
};

double Median(std::vector<double> samples) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  // With an even count this takes the upper middle: 50 samples give index 25.
  return samples[samples.size() / 2];
}

void BM_IdleWakeUp(benchmark::State& state) {
  ScratchConfig config;
  sim::SimHidBackend bus;
  auto mouse = sim::SimDevice::WiredMouse(kVid, kPid);
  bus.Plug(mouse);
  DeviceManager manager;
  manager.SetBackend(&bus);
  manager.AddSupportedDevice(kVid, kPid, L"", kModel, 0);
  ListView view;
  SendingRunner runner(manager);
  DeviceLink link(view, manager);
  link.SetTaskRunner(&runner);
  link.SetDeviceState();
  link.StartWorker();
  std::vector<double> toReport, toHandled;
  // Spins until the link's idle-wait count reaches the given value, that is, until the worker has
  // gone back to waiting after the task.
  auto waitIdle = [&](std::uint64_t waits) {
    while (link.IdleWaits() < waits) std::this_thread::yield();
  };
  for (auto _ : state) {
    // Let the worker fall asleep first.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The idle-wait count is taken before queuing so waitIdle can tell when the worker has waited
    // once more after handling the task.
    std::uint64_t waits = link.IdleWaits();
    const std::uint64_t writes = mouse->WriteCount();
    auto start = std::chrono::steady_clock::now();
    link.QueueDeviceTask(DeviceTask::WriteDpi);
    // The 5 s timeout is not checked; a missed write shows up as a 5000 ms sample.
    mouse->WaitForWriteCount(writes + 1, std::chrono::seconds(5));
    toReport.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    // The notification phase starts only after the worker is waiting again, so both timings begin
    // from a sleeping worker.
    waitIdle(waits + 1);

    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const int handled = runner.notifications.load();
    start = std::chrono::steady_clock::now();
    mouse->PressDpiButton();
    while (runner.notifications.load() == handled) std::this_thread::yield();
    toHandled.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  link.StopWorker();
  state.counters["queued_to_report_ms_median"] = Median(toReport);
  state.counters["report_to_handled_ms_median"] = Median(toHandled);
  // The empty checks cover a run whose loop never executed.
  state.counters["queued_to_report_ms_max"] = toReport.empty() ? 0 : *std::max_element(toReport.begin(), toReport.end());
  state.counters["report_to_handled_ms_max"] = toHandled.empty() ? 0 : *std::max_element(toHandled.begin(), toHandled.end());
  manager.SetBackend(nullptr);
}
BENCHMARK(BM_IdleWakeUp)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SendCommandRoundTrip(benchmark::State& state) {
  sim::SimHidBackend bus;
  auto mouse = sim::SimDevice::WiredMouse(kVid, kPid);
  bus.Plug(mouse);
  DeviceManager manager;
  manager.SetBackend(&bus);
  manager.AddSupportedDevice(kVid, kPid, L"", kModel, 0);
  // Without a DeviceLink or worker, the device is enumerated and selected here so SendCommand
  // reaches the mouse from this thread.
  manager.EnumerateDevice();
  manager.SetSelectedType(kModel);
  for (auto _ : state) {
    unsigned char report[kReportLength] = {0x06, 0x05};
    // A failed command only flags the error; the loop still runs its remaining iterations.
    if (!manager.SendCommand(report, true)) state.SkipWithError("no reply");
    benchmark::DoNotOptimize(report);
  }
  manager.SetBackend(nullptr);
}
BENCHMARK(BM_SendCommandRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
