// Multimedia timers: periodic or one-shot callbacks on one timer thread of the process, with
// absolute deadlines (a late tick does not push the later ones back; ticks that could not be
// delivered in time are skipped, not bunched).  timeKillEvent returns only when the callback of
// that timer is not running any more, unless it is called from inside a timer callback.
#pragma once

#include "platform/Types.h"

namespace plat {

using LPTIMECALLBACK = void (*)(UINT timerId, UINT msg, DWORD_PTR user, DWORD_PTR dw1, DWORD_PTR dw2);

constexpr UINT TIME_ONESHOT = 0x0000;
constexpr UINT TIME_PERIODIC = 0x0001;
constexpr UINT TIMERR_NOERROR = 0;
constexpr UINT TIMERR_NOCANDO = 97;
constexpr UINT MMSYSERR_INVALPARAM = 11;

struct TIMECAPS {
  UINT wPeriodMin;
  UINT wPeriodMax;
};

UINT timeGetDevCaps(TIMECAPS* caps, UINT size);
// Resolution requests are counted; the timer thread always runs at its best resolution.
UINT timeBeginPeriod(UINT period);
UINT timeEndPeriod(UINT period);

// Returns the timer id, 0 when the timer could not be created (delay 0, no callback).
UINT timeSetEvent(UINT delayMs, UINT resolutionMs, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags);
UINT timeKillEvent(UINT timerId);

// Number of resolution requests not yet ended (exposed for tests).
int TimerPeriodRequests();

}  // namespace plat
