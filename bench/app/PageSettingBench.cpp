// A setting from the click to the report: the main window on the headless backend with its
// device worker running against the simulated mouse; a click on the report-rate control goes
// through the performance page (store, task queue) and the worker to the mouse.  Reports the
// median and 99th percentile; the aim is 5 ms at the median.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/DeviceMainDlg.h"
#include "app/MainWindowIds.h"
#include "app/pages/PerformancePageIds.h"
#include "device/DeviceManager.h"
#include "platform/os/AppRegistry.h"
#include "platform/os/Folders.h"
#include "platform/os/Language.h"
#include "platform/os/TextConvert.h"
#include "platform/window/Backend.h"
#include "platform/window/HeadlessBackend.h"
#include "sim/SimDevice.h"
#include "sim/SimHidBackend.h"
#include "store/SettingsStore.h"
#include "tessel/controls/ReporteCtrl.h"
#include "tests/support/TempDir.h"

namespace {

// Sorts a copy of the samples and takes index floor(p × count), clamped to the last element; with
// 500 samples, p = 0.5 gives index 250 and p = 0.99 gives index 495, and an empty set gives 0.
double Percentile(std::vector<double> samples, double p) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  return samples[std::min(samples.size() - 1, static_cast<std::size_t>(p * static_cast<double>(samples.size())))];
}

// Pumps the window until done() or the time is up.
template <typename Done>
bool PumpUntil(Done done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  // done() is checked before each pump, so a condition that already holds returns true without
  // pumping; false comes only when the limit passes with done() still false.
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    plat::GetHeadlessBackend()->PumpUntilIdle();
  }
  return true;
}

void BM_ClickToReport(benchmark::State& state) {
  std::string error;
  if (!plat::InitWindowBackend(plat::BackendKind::Headless, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  plat::SetAppFolder(plat::FromUtf8(ORVEK_PROGRAM_DIR));
  plat::CurrentLanguage = plat::kLangEnglish;
  testing_support::TempDir config, data;
  // XDG_CONFIG_HOME points at a scratch folder for the rest of the run, so the dialog's settings
  // are written there.
  testing_support::ScopedEnv configHome("XDG_CONFIG_HOME", config.Path().string());
  sim::SimHidBackend bus;
  auto mouse = sim::SimDevice::WiredMouse(0x7A3C, 0x1101);
  bus.Plug(mouse);
  DeviceManager manager;
  manager.SetBackend(&bus);
  SettingsStore store;
  {
    DeviceMainDlg::Parts parts;
    parts.manager = &manager;
    parts.store = &store;
    parts.settingsFolder = plat::FromUtf8(data.Path().string());
    parts.useTrayIcon = false;
    DeviceMainDlg dlg(parts, {});
    dlg.Create(nullptr, L"ORVEK Driver", DeviceMainDlg::kWindowStyle, 0, Tessel::CRect(0, 0, 1280, 780));
    const plat::HWND hwnd = dlg.GetSafeHwnd();
    // The clicks only make sense once the simulated mouse is connected and its data read;
    // otherwise the benchmark is skipped and the dialog still gets torn down.
    if (!PumpUntil([&] { return dlg.IsConnected() && dlg.Protocol().DataLoaded(); }, std::chrono::seconds(10))) {
      state.SkipWithError("the simulated mouse was not read");
    } else {
      dlg.OnMessage(frame_id::kDeviceList, 2, 0, 0);
      // Draining the task queue here keeps tasks queued by the device selection from sitting ahead
      // of the first timed click.
      PumpUntil([&] { return dlg.Link().IsTaskQueueEmpty(); }, std::chrono::seconds(10));
      dlg.ShowTabItem(frame_id::kPerformanceTab);
      plat::GetHeadlessBackend()->PumpUntilIdle();
      // The points of the 250 Hz and 500 Hz items.
      auto* rates = dynamic_cast<Tessel::ReporteCtrl*>(dlg.Control(perf_id::kReportRate));
      std::vector<plat::POINT> items(2);
      const Tessel::CRect r = rates->GetRect();
      // Scans the control's centre row from right to left; every hit on item 1 or 2 overwrites its
      // stored point, so each keeps its leftmost x. An item never hit stays at point (0, 0).
      for (int x = r.right - 1; x >= r.left; --x) {
        const int item = rates->HitTest(Tessel::CPoint(x, r.CenterPoint().y));
        if (item == 1 || item == 2) items[static_cast<std::size_t>(item - 1)] = {x, r.CenterPoint().y};
      }
      std::vector<double> samples;
      std::size_t next = 0;
      for (auto _ : state) {
        const std::uint64_t before = mouse->WriteCount();
        const auto start = std::chrono::steady_clock::now();
        // next++ % 2 alternates the stored points (index 0, 1, 0, 1, …), so consecutive clicks
        // land on different items.
        plat::GetHeadlessBackend()->Click(hwnd, items[next++ % 2]);
        plat::GetHeadlessBackend()->PumpUntilIdle();
        // On a timeout the error is flagged but the 2 s spent still becomes this iteration's time
        // and sample.
        if (!mouse->WaitForWriteCount(before + 1, std::chrono::seconds(2))) state.SkipWithError("not written");
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1e3);
        // Waiting for the queue after the time is taken keeps leftover work out of the next
        // sample.
        PumpUntil([&] { return dlg.Link().IsTaskQueueEmpty(); }, std::chrono::seconds(2));
      }
      state.counters["median_ms"] = Percentile(samples, 0.5);
      state.counters["p99_ms"] = Percentile(samples, 0.99);
    }
    dlg.StopAndDestroy();
  }
  // Detaches the manager from the bus before the bus leaves scope.
  manager.SetBackend(nullptr);
  plat::ShutdownWindowBackend();
}
BENCHMARK(BM_ClickToReport)->Iterations(500)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
