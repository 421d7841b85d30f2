// A worker thread base: Start(interval, loop) runs Run once (loop clear) or again and again with
// `interval` milliseconds between passes (loop set) until Stop.  The device worker, the pairing
// dialog's worker and the dialogs' one-shot workers derive from it.
//
// Stop wakes the pause at once and returns when the pass in progress has ended, so no pass ever
// runs on a destroyed object: a class whose Run uses its own members must call Stop in its
// destructor (the base can only stop the thread after those members are gone), and Run must not
// wait for the thread that stops it.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class CThreadBasic {
 public:
  CThreadBasic() = default;
  virtual ~CThreadBasic();
  CThreadBasic(const CThreadBasic&) = delete;
  CThreadBasic& operator=(const CThreadBasic&) = delete;

  // Does nothing (false) while the thread is running.
  bool Start(int intervalMs, bool loop);
  // Clears the running flag and waits for the thread to end.  From inside Run it only clears the
  // flag: the thread ends after the pass.
  void Stop();

  // Ends the pause between two passes at once (the next pass starts now); from inside a pass it
  // skips the next pause.  Does nothing to a worker that is not running.
  void Wake();

  bool IsRunning() const { return m_running.load(); }
  int GetExitCode() const { return m_exit_code.load(); }
  int IntervalMs() const { return m_interval_ms; }
  std::chrono::steady_clock::time_point StartTime() const { return m_start_time; }

 protected:
  virtual void Run() = 0;
  // True once Stop was asked for: long passes may end early.
  bool StopRequested() const { return !m_running.load(); }
  // Called by Wake and Stop (from any thread) after the flags are set: a pass that blocks on
  // something of its own (a descriptor, say) unblocks it here.
  virtual void OnWakeRequested() {}

 private:
  void ThreadMain();
  void RequestStop();

  std::atomic<bool> m_running{false};
  // Serialises Start and Stop from outside the thread; never taken by the thread itself.
  std::mutex m_control;
  // The stop event: set by the thread when it ends.
  std::mutex m_lock;
  std::condition_variable m_wake;
  bool m_stop_event = false;
  bool m_wake_pending = false;
  bool m_loop = false;
  int m_interval_ms = 0;
  std::chrono::steady_clock::time_point m_start_time;
  std::atomic<int> m_exit_code{0};
  std::thread m_thread;
};
