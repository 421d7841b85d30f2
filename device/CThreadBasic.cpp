#include "device/CThreadBasic.h"

#include "platform/os/MultimediaTimer.h"

namespace {

// Timer resolution asked for around the pause between passes.
constexpr unsigned kPauseResolutionMs = 2;

}  // namespace

CThreadBasic::~CThreadBasic() {
  Stop();
  if (m_thread.joinable()) m_thread.detach();  // destroyed from its own pass: nothing else can be done
}

bool CThreadBasic::Start(int intervalMs, bool loop) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_running.load()) return false;
  if (m_thread.joinable()) {
    // A thread stopped from inside its own pass: it ends without touching us.
    if (m_thread.get_id() == std::this_thread::get_id()) return false;
    m_thread.join();
  }
  m_interval_ms = intervalMs < 0 ? 0 : intervalMs;
  m_loop = loop;
  m_start_time = std::chrono::steady_clock::now();
  m_stop_event = false;
  m_exit_code = 0;
  m_running = true;
  m_thread = std::thread([this] { ThreadMain(); });
  return true;
}

void CThreadBasic::Stop() {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_running = false;
  }
  m_wake.notify_all();
  if (!m_thread.joinable() || m_thread.get_id() == std::this_thread::get_id()) return;
  m_thread.join();
}

void CThreadBasic::ThreadMain() {
  if (!m_loop) {
    Run();
  } else {
    while (m_running.load()) {
      Run();
      plat::timeBeginPeriod(kPauseResolutionMs);
      {
        std::unique_lock<std::mutex> guard(m_lock);
        m_wake.wait_for(guard, std::chrono::milliseconds(m_interval_ms), [this] { return !m_running.load(); });
      }
      plat::timeEndPeriod(kPauseResolutionMs);
    }
  }
  std::lock_guard<std::mutex> guard(m_lock);
  m_stop_event = true;
}
