/*
 * Keeps one process-wide steady clock and an atomic pointer to a replacement that tests set and
 * clear. CurrentClock reads the pointer with acquire ordering and falls back to the static
 * SteadyClock when it is null; Sleep goes through whichever clock is current.
 */
#include "platform/os/Clock.h"

#include <thread>

namespace plat {
namespace {

class SteadyClock final : public Clock {
 public:
  time_point Now() const override { return std::chrono::steady_clock::now(); }
  void SleepFor(duration d) override { std::this_thread::sleep_for(d); }
};

// Not owned here: whoever installs a clock must keep it alive until it is cleared.
std::atomic<Clock*> g_current{nullptr};

}  // namespace

Clock& SystemClock() {
  static SteadyClock clock;
  return clock;
}

Clock& CurrentClock() {
  Clock* c = g_current.load(std::memory_order_acquire);
  return c != nullptr ? *c : SystemClock();
}

void SetCurrentClock(Clock* clock) { g_current.store(clock, std::memory_order_release); }

void Sleep(unsigned milliseconds) { CurrentClock().SleepFor(std::chrono::milliseconds(milliseconds)); }

}  // namespace plat
