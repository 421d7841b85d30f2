// The one clock and sleep seam of the program.  Code that waits for a device or retries after a
// pause asks CurrentClock(); tests install a ManualClock so a silent device costs no real time.
#pragma once

#include <atomic>
#include <chrono>

namespace plat {

class Clock {
 public:
  using duration = std::chrono::steady_clock::duration;
  using time_point = std::chrono::steady_clock::time_point;

  virtual ~Clock() = default;
  virtual time_point Now() const = 0;
  virtual void SleepFor(duration d) = 0;
};

// The steady system clock; SleepFor really sleeps.
Clock& SystemClock();

// The clock the program uses: the system clock unless a test installed another one.
Clock& CurrentClock();
void SetCurrentClock(Clock* clock);  // nullptr restores the system clock

// Sleep(ms) as the Windows function, through the current clock.
void Sleep(unsigned milliseconds);

// A clock that only moves when told to: SleepFor advances it at once.  Safe from any thread.
class ManualClock : public Clock {
 public:
  time_point Now() const override { return time_point(duration(m_ticks.load())); }
  void SleepFor(duration d) override { Advance(d); }
  void Advance(duration d) { m_ticks.fetch_add(d.count()); }
  // Total time slept or advanced so far.
  duration Elapsed() const { return duration(m_ticks.load()); }

 private:
  std::atomic<duration::rep> m_ticks{0};
};

// Installs a clock for the lifetime of the object.
class ScopedClock {
 public:
  explicit ScopedClock(Clock& clock) { SetCurrentClock(&clock); }
  ~ScopedClock() { SetCurrentClock(nullptr); }
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;
};

}  // namespace plat
