// The command protocol's costs against a simulated mouse that answers at once:
//  - from queuing a one-setting task (11, report rate) to its report reaching the mouse, with the
//    device worker running as in the program (2 ms turns, idle polls between tasks): median and
//    99th percentile;
//  - the full initial read (task 1: profile set-up, status, receiver version, storing the status,
//    page refreshes);
//  - writing a 4000-byte macro image (68 chunks), against its floor of 68 × the 10 ms wait the
//    mouse needs after each chunk.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "device/DeviceLink.h"
#include "device/DeviceProtocol.h"
#include "device/MacroImage.h"
#include "platform/os/TextConvert.h"
#include "sim/SimHidBackend.h"
#include "store/SettingsStore.h"

namespace {

constexpr int kVid = 0x1A2B;
constexpr int kPid = 0x0101;
constexpr int kModel = 101;

class QuietView : public DeviceView {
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

// A scratch folder for the registry file and the settings database; removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvek-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) m_folder = pattern;
    if (!m_folder.empty()) setenv("XDG_CONFIG_HOME", m_folder.c_str(), 1);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  std::wstring Folder() const { return plat::FromUtf8(m_folder) + L"/"; }

 private:
  std::string m_folder;
};

// One simulated wired mouse, the device link and the protocol on a fresh settings file.
struct Setup {
  ScratchFolder scratch;
  sim::SimHidBackend bus;
  std::shared_ptr<sim::SimDevice> mouse = sim::SimDevice::WiredMouse(kVid, kPid);
  DeviceManager manager;
  QuietView view;
  SettingsStore store;
  DeviceLink link{view, manager};
  DeviceProtocol protocol{link, view, store};

  explicit Setup(benchmark::State& state) {
    bus.Plug(mouse);
    manager.SetBackend(&bus);
    manager.AddSupportedDevice(kVid, kPid, L"", kModel, 0);
    if (!store.OpenDatabase(scratch.Folder(), L"bench") || store.SetUpProfiles() != 1) {
      state.SkipWithError("no settings file");
    }
    link.SetTaskRunner(&protocol);
    link.SetDeviceState();
    if (!link.IsReachable()) state.SkipWithError("the simulated mouse was not opened");
  }
  ~Setup() {
    link.StopWorker();
    manager.SetBackend(nullptr);
  }
  Setup(const Setup&) = delete;
  Setup& operator=(const Setup&) = delete;
};

double Percentile(std::vector<double> samples, double p) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  const std::size_t at =
      std::min(samples.size() - 1, static_cast<std::size_t>(p * static_cast<double>(samples.size())));
  return samples[at];
}

void BM_SettingTaskLatency(benchmark::State& state) {
  Setup s(state);
  s.store.SetConfigInt(1, L"report_rate", 3);
  s.link.StartWorker();
  // Queue at a random moment of the worker's cycle (a turn, an idle poll, the pause).
  std::mt19937 random(7);
  std::uniform_int_distribution<int> phaseUs(0, 12000);
  std::vector<double> samples;
  for (auto _ : state) {
    std::this_thread::sleep_for(std::chrono::microseconds(phaseUs(random)));
    const std::uint64_t before = s.mouse->WriteCount();
    const auto start = std::chrono::steady_clock::now();
    s.link.QueueDeviceTask(DeviceTask::WriteReportRate);
    if (!s.mouse->WaitForWriteCount(before + 1, std::chrono::seconds(2))) state.SkipWithError("not written");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    samples.push_back(seconds * 1e3);
    while (!s.link.IsTaskQueueEmpty()) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  state.counters["median_ms"] = Percentile(samples, 0.5);
  state.counters["p99_ms"] = Percentile(samples, 0.99);
  state.counters["max_ms"] = Percentile(samples, 1.0);
}
BENCHMARK(BM_SettingTaskLatency)->Iterations(2000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_InitialRead(benchmark::State& state) {
  Setup s(state);
  for (auto _ : state) {
    s.protocol.ClearDataLoaded();
    s.protocol.RunDeviceTask(DeviceTask::InitialRead);
    if (!s.protocol.DataLoaded()) state.SkipWithError("not read");
    state.PauseTiming();
    // The read queues the firmware checks and the macro image; they are not part of it.
    while (!s.link.IsTaskQueueEmpty()) s.link.WorkerTurn();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InitialRead)->Unit(benchmark::kMicrosecond);

void BM_MacroImageWrite4000(benchmark::State& state) {
  Setup s(state);
  // Four macros of 200 events (808 bytes each) and one of 174 (704 bytes): 64 + 3232 + 704 =
  // 4000 bytes of image.
  for (int macro = 0; macro < 5; ++macro) {
    const int id = s.store.AddMacro(L"Macro " + std::to_wstring(macro + 1));
    const int events = macro < 4 ? 200 : 174;
    std::vector<MacroItem> items;
    for (int i = 0; i < events; ++i) {
      MacroItem e;
      e.macro_id = id;
      e.type = i % 2 == 0 ? 2 : 3;
      e.value = 'A' + (i / 2) % 26;
      e.record_index = i;
      e.delay_time = 10;
      items.push_back(e);
    }
    s.store.AddMacroItems(items);
  }
  const std::uint64_t chunks = 4000 / MacroImage::kChunkPayload + 1;
  for (auto _ : state) {
    const std::uint64_t before = s.mouse->WriteCount();
    if (!s.protocol.WriteMacroImage()) state.SkipWithError("a chunk was not answered");
    if (s.mouse->WriteCount() - before != chunks || s.mouse->State().macro_image.size() != 4000) {
      state.SkipWithError("not a 4000-byte image");
    }
  }
  const double floorMs = static_cast<double>(chunks) * DeviceProtocol::kMacroChunkPauseMs;
  state.counters["chunks"] = static_cast<double>(chunks);
  state.counters["floor_ms"] = floorMs;
}
BENCHMARK(BM_MacroImageWrite4000)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
