/*
 * Keeps each thread's timer list in its message queue. SetTimer and KillTimer find the queue of
 * the window's thread, or the caller's own queue for a null window, and edit the list under that
 * queue's mutex. Entries marked hover belong to TrackMouseEvent and are skipped here.
 * ForgetWindowTimers drops every entry of a window, hover ones included.
 */
#include "platform/window/WindowTimer.h"

#include <algorithm>

#include "platform/window/WindowInternal.h"

namespace plat {
namespace detail {

void ForgetWindowTimers(HWND hwnd, DWORD thread) {
  auto q = QueueOf(thread);
  if (!q) return;
  std::lock_guard<std::mutex> guard(q->m);
  q->timers.erase(std::remove_if(q->timers.begin(), q->timers.end(), [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
                  q->timers.end());
}

}  // namespace detail

using namespace detail;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  std::shared_ptr<Queue> q;
  if (hwnd == nullptr) {
    q = ThisQueue();
  } else {
    // The window lock is released before the queue's mutex is taken, so this function never holds
    // both.
    DWORD thread;
    {
      plat::MutexLock guard(g_windowLock);
      Window* w = FindLocked(hwnd);
      if (w == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
      }
      thread = w->thread;
    }
    q = QueueOf(thread);
    if (!q) return 0;
  }
  // For example, 0 or 5 ms becomes 10, and 0xFFFFFFFF becomes 0x7FFFFFFF.
  const UINT period = std::clamp(elapseMs, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  UINT_PTR result;
  {
    std::lock_guard<std::mutex> guard(q->m);
    if (q->dead) return 0;
    // The due time counts from now, so setting a timer again restarts its whole period.
    const auto due = CurrentClock().Now() + std::chrono::milliseconds(period);
    auto it = std::find_if(q->timers.begin(), q->timers.end(),
                           [&](const Timer& t) { return !t.hover && t.hwnd == hwnd && t.id == id; });
    // The first new thread timer gets 0x7FF1. The loop skips any id still held by a thread timer
    // of this queue.
    if (hwnd == nullptr && (id == 0 || it == q->timers.end())) {
      // A new thread timer with an id of its own.
      do {
        id = ++q->nextThreadTimer;
      } while (std::any_of(q->timers.begin(), q->timers.end(),
                           [&](const Timer& t) { return t.hwnd == nullptr && t.id == id; }));
      it = q->timers.end();
    }
    if (it != q->timers.end()) {
      it->period = period;
      it->due = due;
      it->proc = proc;
    } else {
      Timer t;
      t.hwnd = hwnd;
      t.id = id;
      t.period = period;
      t.due = due;
      t.proc = proc;
      q->timers.push_back(t);
    }
    // A window timer set with id 0 returns 1, so success never reads as 0. The entry is still
    // stored under id 0.
    result = hwnd == nullptr ? id : (id != 0 ? id : 1);
  }
  // Wake is called after the guard is gone, because Queue::Wake must not run while m is held.
  q->Wake();
  return result;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  std::shared_ptr<Queue> q;
  if (hwnd == nullptr) {
    q = ThisQueue();
  } else {
    DWORD thread = GetWindowThreadProcessId(hwnd, nullptr);
    // A bad handle gives thread 0, and that is the error check.
    if (thread == 0) return 0;
    q = QueueOf(thread);
    if (!q) return 0;
  }
  std::lock_guard<std::mutex> guard(q->m);
  auto it = std::find_if(q->timers.begin(), q->timers.end(),
                         [&](const Timer& t) { return !t.hover && t.hwnd == hwnd && t.id == id; });
  if (it == q->timers.end()) return 0;
  q->timers.erase(it);
  return 1;
}

}  // namespace plat
