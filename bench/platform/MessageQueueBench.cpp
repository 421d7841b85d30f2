// Message throughput of the window layer on the headless backend: dispatching 100 000 posted
// messages, and the time from a PostMessage on another thread to the wake-up of a blocked
// GetMessage.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/window/Backend.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"

namespace {

using namespace plat;

LRESULT CountingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  static volatile LRESULT sink = 0;
  if (msg == WM_USER) {
    sink = sink + static_cast<LRESULT>(wParam);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

HWND BenchWindow() {
  static HWND hwnd = [] {
    std::string error;
    InitWindowBackend(BackendKind::Headless, &error);
    WNDCLASSEXW cls;
    cls.lpszClassName = L"BenchWnd";
    cls.lpfnWndProc = CountingProc;
    RegisterClassExW(&cls);
    return CreateWindowExW(0, L"BenchWnd", L"bench", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  }();
  return hwnd;
}

void BM_Dispatch100kPosted(benchmark::State& state) {
  HWND hwnd = BenchWindow();
  for (auto _ : state) {
    for (int i = 0; i < 100000; ++i) PostMessageW(hwnd, WM_USER, 1, 0);
    MSG msg;
    int n = 0;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      DispatchMessageW(&msg);
      ++n;
    }
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_Dispatch100kPosted)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Manual time: from the post on the other thread to the return of GetMessage here.
void BM_CrossThreadPostWakeLatency(benchmark::State& state) {
  HWND hwnd = BenchWindow();
  std::atomic<std::int64_t> postedAt{0};
  std::atomic<bool> go{false}, stop{false};
  std::thread poster([&] {
    while (!stop) {
      if (!go.exchange(false)) {
        std::this_thread::yield();
        continue;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));  // let the loop block first
      postedAt = std::chrono::steady_clock::now().time_since_epoch().count();
      PostMessageW(hwnd, WM_USER, 0, 0);
    }
  });
  for (auto _ : state) {
    go = true;
    MSG msg;
    GetMessageW(&msg, nullptr, 0, 0);
    const auto woke = std::chrono::steady_clock::now().time_since_epoch().count();
    DispatchMessageW(&msg);
    state.SetIterationTime(static_cast<double>(woke - postedAt.load()) / 1e9);
  }
  stop = true;
  poster.join();
}
BENCHMARK(BM_CrossThreadPostWakeLatency)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
