// A client of the multimedia timers: its timers tick on the timer thread, not on the window's
// thread.  A subclass that overrides OnMTimer must call KillTimer() in its own destructor, so no
// tick reaches an object that is half destroyed; KillTimer returns only after a running tick of
// that timer has finished (unless it is called from inside a tick).
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/Types.h"

namespace Tessel {

using plat::CString;
using plat::DWORD_PTR;
using plat::UINT;

class CMTimer {
 public:
  CMTimer();
  virtual ~CMTimer();
  CMTimer(const CMTimer&) = delete;
  CMTimer& operator=(const CMTimer&) = delete;

  // Called on every tick of a timer whose application flag is set, after OnMTimer(id).
  virtual void OnMTimer(unsigned timerId, CString name);
  virtual void OnMTimer(unsigned timerId) = 0;

  unsigned SetTimer(unsigned periodMs, CString name, int appFlag = 0);
  int KillTimer(unsigned timerId);
  int KillTimer(const CString& name);
  void KillTimer();

  int GetTimerIsRun(unsigned timerId);
  int GetTimerIsRun(const CString& name);
  int IsAppTimer(unsigned timerId);
  CString GetTimerName(unsigned timerId);

  static CMTimer* GetMTimer(unsigned timerId);
  static void TimerCallProc(UINT timerId, UINT msg, DWORD_PTR user, DWORD_PTR dw1, DWORD_PTR dw2);

  // Timer resolution in milliseconds, set once per process by the first SetTimer.
  static std::atomic<unsigned> m_uAccuracy;
  static std::atomic<int> m_bIsTmierOK;

 private:
  struct TimerRecord {
    unsigned id;
    CString name;
    int appFlag;
  };

  // Removes the record and stops its timer; the caller holds m_lock.
  int KillRecord(std::vector<TimerRecord>::iterator it, std::unique_lock<std::recursive_mutex>& lock);

  // Guards m_timers: the timer thread reads the records while the window's thread changes them.
  std::recursive_mutex m_lock;
  std::vector<TimerRecord> m_timers;
};

}  // namespace Tessel
