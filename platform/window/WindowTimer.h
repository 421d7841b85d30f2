// Window timers: WM_TIMER on the window's thread, timed by the current clock (a ManualClock in
// tests).  A due timer produces one WM_TIMER when its thread's queue has nothing else; missed
// periods are not queued up.  A killed timer delivers nothing more.
#pragma once

#include "platform/Types.h"
#include "platform/window/Messages.h"

namespace plat {

using TIMERPROC = void (*)(HWND hwnd, UINT msg, UINT_PTR id, DWORD time);

constexpr UINT USER_TIMER_MINIMUM = 10;  // shorter periods are raised to this
constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;

// With a window: (hwnd, id) names the timer; setting it again restarts it with the new period
// and returns id.  Without a window: a new thread timer whose id is returned (id ignored,
// unless it names an existing thread timer of this thread, which is restarted).  0 on failure.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

}  // namespace plat
