/*
 * Wraps the periodic multimedia timer. Each object keeps one record (id, name, app flag) per timer
 * under its own recursive lock, and a process-wide list of live objects lets GetMTimer find the
 * owner of an id. The first SetTimer in the process picks and begins the timer resolution once.
 * Ticks arrive in TimerCallProc with the object pointer and call OnMTimer(id), then OnMTimer(id,
 * name) for app timers. Kills remove the record first and stop the timer outside the lock.
 */
#include "tessel/core/CMTimer.h"

#include <algorithm>

#include "platform/os/MultimediaTimer.h"

namespace Tessel {
namespace {

// Every live CMTimer, for GetMTimer.
std::mutex g_objectsLock;
std::vector<CMTimer*>& Objects() {
  static std::vector<CMTimer*> objects;
  return objects;
}

std::once_flag g_resolutionOnce;

}  // namespace

std::atomic<unsigned> CMTimer::m_uAccuracy{0};
std::atomic<int> CMTimer::m_bIsTmierOK{0};

CMTimer::CMTimer() {
  std::lock_guard<std::mutex> guard(g_objectsLock);
  Objects().push_back(this);
}

CMTimer::~CMTimer() {
  KillTimer();
  if (m_bIsTmierOK) plat::timeEndPeriod(m_uAccuracy);
  std::lock_guard<std::mutex> guard(g_objectsLock);
  auto& objects = Objects();
  // Removed from the list only after its timers are killed.
  objects.erase(std::remove(objects.begin(), objects.end(), this), objects.end());
}

void CMTimer::OnMTimer(unsigned /*timerId*/, CString /*name*/) {}

unsigned CMTimer::SetTimer(unsigned periodMs, CString name, int appFlag) {
  std::call_once(g_resolutionOnce, [] {
    plat::TIMECAPS caps{};
    plat::timeGetDevCaps(&caps, sizeof caps);
    unsigned accuracy = caps.wPeriodMin;
    // The resolution is wPeriodMin raised to at least 1 and capped at wPeriodMax, so a minimum of
    // 0 gives 1.
    if (accuracy < 2) accuracy = 1;
    if (accuracy > caps.wPeriodMax) accuracy = caps.wPeriodMax;
    m_uAccuracy = accuracy;
    plat::timeBeginPeriod(m_uAccuracy);
    m_bIsTmierOK = 1;
  });
  // The record is in place before the first tick can look for it.
  std::unique_lock<std::recursive_mutex> lock(m_lock);
  unsigned id = plat::timeSetEvent(periodMs, m_uAccuracy, &CMTimer::TimerCallProc,
                                   reinterpret_cast<DWORD_PTR>(this), plat::TIME_PERIODIC);
  // A failed timeSetEvent returns id 0; the record is still kept, and the kill paths skip
  // timeKillEvent for id 0.
  m_timers.push_back(TimerRecord{id, std::move(name), appFlag});
  return id;
}

int CMTimer::KillRecord(std::vector<TimerRecord>::iterator it, std::unique_lock<std::recursive_mutex>& lock) {
  unsigned id = it->id;
  m_timers.erase(it);
  // Counted before unlocking, so killing one of two timers returns 1.
  int left = static_cast<int>(m_timers.size());
  // Release the records while waiting: a running tick may be reading them.
  lock.unlock();
  if (id != 0) plat::timeKillEvent(id);
  return left;
}

int CMTimer::KillTimer(unsigned timerId) {
  std::unique_lock<std::recursive_mutex> lock(m_lock);
  auto it = std::find_if(m_timers.begin(), m_timers.end(), [&](const TimerRecord& r) { return r.id == timerId; });
  // An unknown id leaves the records alone and returns their count.
  if (it == m_timers.end()) return static_cast<int>(m_timers.size());
  return KillRecord(it, lock);
}

int CMTimer::KillTimer(const CString& name) {
  std::unique_lock<std::recursive_mutex> lock(m_lock);
  auto it = std::find_if(m_timers.begin(), m_timers.end(), [&](const TimerRecord& r) { return r.name == name; });
  if (it == m_timers.end()) return static_cast<int>(m_timers.size());
  return KillRecord(it, lock);
}

void CMTimer::KillTimer() {
  std::vector<TimerRecord> records;
  {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Swapped out under the lock and killed outside it, so a tick in progress can still take the
    // lock.
    records.swap(m_timers);
  }
  for (const TimerRecord& r : records) {
    if (r.id != 0) plat::timeKillEvent(r.id);
  }
}

int CMTimer::GetTimerIsRun(unsigned timerId) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return std::any_of(m_timers.begin(), m_timers.end(), [&](const TimerRecord& r) { return r.id == timerId; }) ? 1 : 0;
}

int CMTimer::GetTimerIsRun(const CString& name) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return std::any_of(m_timers.begin(), m_timers.end(), [&](const TimerRecord& r) { return r.name == name; }) ? 1 : 0;
}

int CMTimer::IsAppTimer(unsigned timerId) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  for (const TimerRecord& r : m_timers) {
    if (r.id == timerId) return r.appFlag;
  }
  return 0;
}

CString CMTimer::GetTimerName(unsigned timerId) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  for (const TimerRecord& r : m_timers) {
    if (r.id == timerId) return r.name;
  }
  return CString();
}

CMTimer* CMTimer::GetMTimer(unsigned timerId) {
  std::lock_guard<std::mutex> guard(g_objectsLock);
  // The first live object holding the id wins; each check also takes that object's lock.
  for (CMTimer* timer : Objects()) {
    if (timer->GetTimerIsRun(timerId)) return timer;
  }
  return nullptr;
}

void CMTimer::TimerCallProc(UINT timerId, UINT /*msg*/, DWORD_PTR user, DWORD_PTR /*dw1*/, DWORD_PTR /*dw2*/) {
  // user is the object pointer given to timeSetEvent in SetTimer.
  auto* timer = reinterpret_cast<CMTimer*>(user);
  if (timer == nullptr) return;
  timer->OnMTimer(timerId);
  // Only records flagged as app timers get the named call.
  if (timer->IsAppTimer(timerId)) timer->OnMTimer(timerId, timer->GetTimerName(timerId));
}

}  // namespace Tessel
