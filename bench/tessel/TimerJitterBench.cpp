// Lateness of the multimedia timer's 10 ms tick: each tick is compared with its ideal time on
// the grid of the first deadline (start + n * period), so drift shows up as growing lateness.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "tessel/core/CMTimer.h"

namespace {

using Clock = std::chrono::steady_clock;

class LatenessProbe : public Tessel::CMTimer {
 public:
  explicit LatenessProbe(std::size_t ticks) { m_arrivals.reserve(ticks); m_wanted = ticks; }
  ~LatenessProbe() override { KillTimer(); }

  void OnMTimer(unsigned) override {
    auto now = Clock::now();
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_arrivals.size() < m_wanted) m_arrivals.push_back(now);
    if (m_arrivals.size() == m_wanted) m_done.notify_all();
  }
  using CMTimer::OnMTimer;

  std::vector<Clock::time_point> Run(unsigned periodMs, Clock::time_point& start) {
    start = Clock::now();
    unsigned id = SetTimer(periodMs, L"probe");
    std::unique_lock<std::mutex> guard(m_lock);
    m_done.wait(guard, [&] { return m_arrivals.size() == m_wanted; });
    guard.unlock();
    KillTimer(id);
    return m_arrivals;
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_done;
  std::vector<Clock::time_point> m_arrivals;
  std::size_t m_wanted = 0;
};

void BM_TimerTickLateness10ms(benchmark::State& state) {
  constexpr unsigned kPeriodMs = 10;
  constexpr std::size_t kTicks = 300;
  std::vector<double> lateness;
  for (auto _ : state) {
    LatenessProbe probe(kTicks);
    Clock::time_point start;
    auto arrivals = probe.Run(kPeriodMs, start);
    // The first deadline is start + period as seen by the timer thread; start is taken just
    // before SetTimer, so this slightly overstates lateness rather than hiding it.
    for (std::size_t i = 0; i < arrivals.size(); ++i) {
      auto ideal = start + std::chrono::milliseconds(kPeriodMs * (i + 1));
      lateness.push_back(std::chrono::duration<double, std::milli>(arrivals[i] - ideal).count());
    }
  }
  std::sort(lateness.begin(), lateness.end());
  auto at = [&](double q) { return lateness[static_cast<std::size_t>(q * (lateness.size() - 1))]; };
  state.counters["median_late_ms"] = at(0.5);
  state.counters["p99_late_ms"] = at(0.99);
  state.counters["max_late_ms"] = lateness.back();
}
BENCHMARK(BM_TimerTickLateness10ms)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
