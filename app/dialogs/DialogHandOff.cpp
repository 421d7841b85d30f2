// Carries changes from a dialog's worker thread to the dialog's own thread.
#include "app/dialogs/DialogHandOff.h"

#include <utility>

void DialogHandOff::Open(plat::HWND window) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_window = window;
}

// The same lock as in Post means a worker either queued its change before this cleared the queue,
// or finds no window.
void DialogHandOff::Close() {
  std::lock_guard<std::mutex> hold(m_lock);
  m_window = nullptr;
  // Queued changes are dropped, so functions that capture the dialog never run after its window is
  // gone.
  m_changes.clear();
}

bool DialogHandOff::Post(std::function<void()> change) {
  plat::HWND window = nullptr;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_window == nullptr) return false;
    window = m_window;
    m_changes.push_back(std::move(change));
  }
  // One message is posted per change, outside the lock. Handle runs the whole queue at once, so
  // later messages may find it empty.
  plat::PostMessageW(window, m_message, 0, 0);
  return true;
}

bool DialogHandOff::PostToWindow(unsigned msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  plat::HWND window = nullptr;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    window = m_window;
  }
  return window != nullptr && plat::PostMessageW(window, msg, wParam, lParam) != 0;
}

// The queue is swapped out under the lock and run outside it, so a change may itself call Post
// without deadlocking.
bool DialogHandOff::Handle(unsigned msg) {
  if (msg != m_message) return false;
  std::deque<std::function<void()>> changes;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    changes.swap(m_changes);
  }
  for (auto& change : changes) change();
  return true;
}
