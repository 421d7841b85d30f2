// Carries changes from a dialog's worker thread to the dialog's own thread: the worker posts a
// function, the dialog runs it when its private message arrives.  Changes posted before the
// window exists or after it is destroyed are dropped, so a worker that outlives its window never
// touches a control.
#pragma once

#include <deque>
#include <functional>
#include <mutex>

#include "platform/window/MessageQueue.h"
#include "platform/window/Messages.h"

class DialogHandOff {
 public:
  explicit DialogHandOff(unsigned message) : m_message(message) {}
  DialogHandOff(const DialogHandOff&) = delete;
  DialogHandOff& operator=(const DialogHandOff&) = delete;

  // The dialog's thread: from its initialisation until its destruction.
  void Open(plat::HWND window);
  void Close();
  // Any thread.  False (and nothing queued) while no window is open.
  bool Post(std::function<void()> change);
  // Any thread: another message to the open window (false while none is open).
  bool PostToWindow(unsigned msg, plat::WPARAM wParam, plat::LPARAM lParam);
  // The dialog's thread: runs what was posted when msg is the hand-off's message.
  bool Handle(unsigned msg);

 private:
  const unsigned m_message;
  std::mutex m_lock;
  std::deque<std::function<void()>> m_changes;
  plat::HWND m_window = nullptr;
};
