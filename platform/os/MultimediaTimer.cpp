/*
 * Runs timeSetEvent-style timers on one background thread, which the first Add starts. Each timer
 * lives in m_events under its id, and its next deadline is also stored as a (deadline, id) pair in
 * the ordered set m_queue, so m_queue.begin() is always the earliest. Run waits for that deadline
 * and takes the entry off the queue. It then puts a periodic timer back with a new deadline or
 * erases a one-shot one, and calls the callback with the lock released. Remove waits on m_idle
 * until m_running names a different timer. timeBeginPeriod and timeEndPeriod only count requests.
 */
#include "platform/os/MultimediaTimer.h"

#include <sys/prctl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace plat {
namespace {

using SteadyClock = std::chrono::steady_clock;

// deadline must equal the deadline in this timer's m_queue entry, because Remove finds that entry
// by the exact pair.
struct TimerEvent {
  SteadyClock::time_point deadline;
  SteadyClock::duration period;
  LPTIMECALLBACK callback;
  DWORD_PTR user;
  bool periodic;
};

class TimerThread {
 public:
  // A function-local static, so its destructor, which stops and joins the thread, runs at static
  // destruction.
  static TimerThread& Instance() {
    static TimerThread instance;
    return instance;
  }

  UINT Add(UINT delayMs, LPTIMECALLBACK callback, DWORD_PTR user, bool periodic) {
    std::unique_lock<std::mutex> lock(m_lock);
    if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
    UINT id = NextId();
    auto period = std::chrono::milliseconds(delayMs);
    TimerEvent event{SteadyClock::now() + period, period, callback, user, periodic};
    m_events.emplace(id, event);
    m_queue.emplace(event.deadline, id);
    // Wakes Run so it re-reads the queue when the new deadline is earlier than the one it is
    // waiting for.
    m_wake.notify_one();
    return id;
  }

  bool Remove(UINT id) {
    std::unique_lock<std::mutex> lock(m_lock);
    auto it = m_events.find(id);
    if (it == m_events.end()) return false;
    m_queue.erase({it->second.deadline, id});
    m_events.erase(it);
    // On the timer thread, that is inside a callback, waiting would never end, since m_running is
    // cleared only after the callback returns.
    if (std::this_thread::get_id() != m_thread.get_id()) {
      m_idle.wait(lock, [&] { return m_running != id; });
    }
    return true;
  }

  ~TimerThread() {
    {
      std::lock_guard<std::mutex> lock(m_lock);
      m_stop = true;
      m_wake.notify_one();
    }
    if (m_thread.joinable()) m_thread.join();
  }

 private:
  // Skips 0, which timeSetEvent returns for failure and m_running uses for "none", and skips ids
  // still in use; after the largest UINT it starts again at 1.
  UINT NextId() {
    do {
      if (++m_lastId == 0) m_lastId = 1;
    } while (m_events.count(m_lastId) != 0);
    return m_lastId;
  }

  void Run() {
    // Wake at the deadline, not within the default 50 µs of slack after it.
    ::prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
    std::unique_lock<std::mutex> lock(m_lock);
    while (!m_stop) {
      if (m_queue.empty()) {
        m_wake.wait(lock);
        continue;
      }
      auto [deadline, id] = *m_queue.begin();
      // wait_until also returns on a notify for a new timer or for stop, so the loop checks the
      // queue again.
      if (SteadyClock::now() < deadline) {
        m_wake.wait_until(lock, deadline);
        continue;
      }
      m_queue.erase(m_queue.begin());
      TimerEvent& event = m_events.at(id);
      // Copied while locked, because after the unlock a Remove may erase the event.
      LPTIMECALLBACK callback = event.callback;
      DWORD_PTR user = event.user;
      if (event.periodic) {
        // The next deadline stays on the grid of the first one; missed ticks are skipped.
        auto now = SteadyClock::now();
        auto next = event.deadline + event.period;
        // Example: period 10 ms, deadline 100, now 135, so next is 110. (135 - 110) / 10 is 2, and
        // 2 + 1 is 3, so next becomes 140 and the ticks at 120 and 130 are dropped.
        if (next <= now) next += ((now - next) / event.period + 1) * event.period;
        event.deadline = next;
        m_queue.emplace(next, id);
      } else {
        m_events.erase(id);
      }
      m_running = id;
      lock.unlock();
      callback(id, 0, user, 0, 0);
      lock.lock();
      m_running = 0;
      m_idle.notify_all();
    }
  }

  std::mutex m_lock;
  std::condition_variable m_wake;
  std::condition_variable m_idle;
  std::map<UINT, TimerEvent> m_events;
  std::set<std::pair<SteadyClock::time_point, UINT>> m_queue;
  std::thread m_thread;
  UINT m_lastId = 0;
  UINT m_running = 0;
  bool m_stop = false;
};

std::atomic<int> g_periodRequests{0};

}  // namespace

// Reports periods from 1 to 1000000 ms.
UINT timeGetDevCaps(TIMECAPS* caps, UINT size) {
  if (caps == nullptr || size < sizeof(TIMECAPS)) return MMSYSERR_INVALPARAM;
  caps->wPeriodMin = 1;
  caps->wPeriodMax = 1000000;
  return TIMERR_NOERROR;
}

UINT timeBeginPeriod(UINT period) {
  if (period == 0) return TIMERR_NOCANDO;
  ++g_periodRequests;
  return TIMERR_NOERROR;
}

UINT timeEndPeriod(UINT period) {
  if (period == 0) return TIMERR_NOCANDO;
  --g_periodRequests;
  return TIMERR_NOERROR;
}

int TimerPeriodRequests() { return g_periodRequests.load(); }

// The resolution is ignored; a zero delay or a null callback creates no timer and returns 0.
UINT timeSetEvent(UINT delayMs, UINT /*resolutionMs*/, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags) {
  if (delayMs == 0 || callback == nullptr) return 0;
  return TimerThread::Instance().Add(delayMs, callback, user, (flags & TIME_PERIODIC) != 0);
}

UINT timeKillEvent(UINT timerId) {
  return TimerThread::Instance().Remove(timerId) ? TIMERR_NOERROR : MMSYSERR_INVALPARAM;
}

}  // namespace plat
