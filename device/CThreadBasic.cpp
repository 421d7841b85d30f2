#include "device/CThreadBasic.h"

#include "platform/os/MultimediaTimer.h"

namespace {

// Timer resolution asked for around the pause between passes.
constexpr unsigned kPauseResolutionMs = 2;

// The worker whose pass runs on this thread, so Stop knows when it is called from inside a pass
// without reading the thread handle another thread may be assigning.
thread_local const CThreadBasic* t_current = nullptr;

}  // namespace

CThreadBasic::~CThreadBasic() {
  Stop();
  if (m_thread.joinable()) m_thread.detach();  // destroyed from its own pass: nothing else can be done
}

bool CThreadBasic::Start(int intervalMs, bool loop) {
  if (t_current == this) return false;  // a pass cannot restart its own worker
  std::lock_guard<std::mutex> control(m_control);
  if (m_running.load()) return false;
  // A thread stopped from inside its own pass may still be finishing: it needs m_lock to end,
  // so it is joined without holding it.
  if (m_thread.joinable()) m_thread.join();
  std::lock_guard<std::mutex> guard(m_lock);
  m_interval_ms = intervalMs < 0 ? 0 : intervalMs;
  m_loop = loop;
  m_start_time = std::chrono::steady_clock::now();
  m_stop_event = false;
  m_wake_pending = false;
  m_exit_code = 0;
  m_running = true;
  m_thread = std::thread([this] { ThreadMain(); });
  return true;
}

void CThreadBasic::Stop() {
  if (t_current == this) {
    RequestStop();
    return;
  }
  std::lock_guard<std::mutex> control(m_control);
  RequestStop();
  if (m_thread.joinable()) m_thread.join();
}

void CThreadBasic::Wake() {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_running.load()) return;
    m_wake_pending = true;
  }
  m_wake.notify_all();
  OnWakeRequested();
}

void CThreadBasic::RequestStop() {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_running = false;
  }
  m_wake.notify_all();
  OnWakeRequested();
}

void CThreadBasic::ThreadMain() {
  t_current = this;
  if (!m_loop) {
    Run();
  } else {
    while (m_running.load()) {
      Run();
      plat::timeBeginPeriod(kPauseResolutionMs);
      {
        std::unique_lock<std::mutex> guard(m_lock);
        m_wake.wait_for(guard, std::chrono::milliseconds(m_interval_ms),
                        [this] { return !m_running.load() || m_wake_pending; });
        m_wake_pending = false;
      }
      plat::timeEndPeriod(kPauseResolutionMs);
    }
  }
  std::lock_guard<std::mutex> guard(m_lock);
  m_stop_event = true;
  t_current = nullptr;
}
