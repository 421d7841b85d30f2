/*
 * Keeps the process-wide active window, the app-active flag and the focus window in the shared
 * window state. It reads and changes them only in short blocks under g_windowLock and sends
 * messages after the lock is released. ActivateWindow moves activation between top-level windows,
 * DeactivateApp drops it when the program loses the foreground, and ActivateOtherThan passes it on
 * when the active window goes away. SetFocus activates the target's top-level window first when
 * needed, then swaps the focus with WM_KILLFOCUS and WM_SETFOCUS.
 */
#include "platform/window/Focus.h"

#include <algorithm>

#include "platform/window/Input.h"
#include "platform/window/WindowInternal.h"

namespace plat {
namespace detail {
namespace {

// The high word of WM_ACTIVATE's wParam is 1 while the window is minimized.
WPARAM ActivateWParam(WORD state, HWND hwnd) { return MAKEWPARAM(state, IsIconic(hwnd) ? 1 : 0); }

// Returns a copy, so messages can be sent to the windows without holding the lock.
std::vector<HWND> TopLevels() {
  auto& s = State();
  plat::MutexLock guard(g_windowLock);
  return s.topLevels;
}

}  // namespace

void ActivateWindow(HWND hwnd, WORD how, bool fromDesktop, bool raise) {
  HWND root, old;
  bool wasAppActive;
  {
    auto& s = State();
    plat::MutexLock guard(g_windowLock);
    root = RootLocked(hwnd);
    if (root == nullptr) return;
    old = s.active;
    wasAppActive = s.appActive;
    // Reactivating the already active window only raises it and, unless the desktop asked, tells
    // the backend.
    if (old == root && wasAppActive) {
      old = nullptr;
      root = nullptr;  // already active
    }
  }
  if (root == nullptr) {
    if (raise) {
      HWND r = GetAncestor(hwnd, GA_ROOT);
      SetWindowPos(r, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      if (!fromDesktop) {
        if (WindowBackend* backend = CurrentBackend()) backend->WindowActivated(r);
      }
    }
    return;
  }
  // The old window learns first that it lost activation, with the new root in lParam.
  if (old != nullptr && old != root && IsWindow(old)) {
    SendMessageW(old, WM_NCACTIVATE, 0, 0);
    SendMessageW(old, WM_ACTIVATE, ActivateWParam(WA_INACTIVE, old), reinterpret_cast<LPARAM>(root));
  }
  {
    auto& s = State();
    plat::MutexLock guard(g_windowLock);
    s.active = root;
    s.appActive = true;
  }
  // All top-level windows get WM_ACTIVATEAPP only when the whole program was inactive.
  if (!wasAppActive) {
    for (HWND t : TopLevels()) SendMessageW(t, WM_ACTIVATEAPP, 1, 0);
  }
  if (raise) SetWindowPos(root, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // Handlers of the earlier messages may have destroyed the window.
  if (!IsWindow(root)) return;
  SendMessageW(root, WM_NCACTIVATE, 1, 0);
  // lParam is null when the same window is reactivated after the program was inactive.
  SendMessageW(root, WM_ACTIVATE, ActivateWParam(how, root), reinterpret_cast<LPARAM>(old == root ? nullptr : old));
  // fromDesktop means the desktop already made the change, so the backend is not told.
  if (!fromDesktop) {
    if (WindowBackend* backend = CurrentBackend()) backend->WindowActivated(root);
  }
}

void DeactivateApp() {
  HWND old, focus;
  {
    auto& s = State();
    plat::MutexLock guard(g_windowLock);
    if (!s.appActive) return;
    old = s.active;
    focus = s.focus;
  }
  // Any mouse capture is released when the program loses the foreground.
  if (GetCapture() != nullptr) ReleaseCapture();
  if (old != nullptr) {
    SendMessageW(old, WM_NCACTIVATE, 0, 0);
    SendMessageW(old, WM_ACTIVATE, ActivateWParam(WA_INACTIVE, old), 0);
  }
  {
    auto& s = State();
    plat::MutexLock guard(g_windowLock);
    s.active = nullptr;
    s.appActive = false;
    s.focus = nullptr;
  }
  for (HWND t : TopLevels()) SendMessageW(t, WM_ACTIVATEAPP, 0, 0);
  // wParam 0: no window of this program receives the focus.
  if (focus != nullptr) SendMessageW(focus, WM_KILLFOCUS, 0, 0);
}

void ActivateOtherThan(HWND hwnd) {
  HWND next = nullptr;
  {
    auto& s = State();
    plat::MutexLock guard(g_windowLock);
    if (s.active != hwnd || hwnd == nullptr) return;
    auto usable = [&](HWND h) ORVEK_REQUIRES(g_windowLock) {
      Window* w = FindLocked(h);
      return w != nullptr && h != hwnd && !w->destroying && (w->style & WS_VISIBLE) && !(w->style & WS_MINIMIZE) &&
             !(w->style & WS_DISABLED) && !(w->exStyle & WS_EX_NOACTIVATE);
    };
    Window* w = FindLocked(hwnd);
    // The owner is preferred; otherwise the first usable window in s.topLevels order is taken.
    if (w != nullptr && w->owner != nullptr && usable(w->owner)) {
      next = w->owner;
    } else {
      for (HWND t : s.topLevels) {
        if (usable(t)) {
          next = t;
          break;
        }
      }
    }
  }
  if (next != nullptr) {
    ActivateWindow(next, WA_ACTIVE, false, false);
    return;
  }
  // No other window can take activation, so the active and focus windows are cleared while
  // appActive stays as it was.
  HWND focus = nullptr;
  {
    auto& s = State();
    plat::MutexLock guard(g_windowLock);
    s.active = nullptr;
    focus = s.focus;
    s.focus = nullptr;
  }
  SendMessageW(hwnd, WM_NCACTIVATE, 0, 0);
  SendMessageW(hwnd, WM_ACTIVATE, ActivateWParam(WA_INACTIVE, hwnd), 0);
  if (focus != nullptr) SendMessageW(focus, WM_KILLFOCUS, 0, 0);
}

}  // namespace detail

using namespace detail;

BOOL SetForegroundWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) return 0;
  return RunOnWindowThread(hwnd, [hwnd] { ActivateWindow(hwnd, WA_ACTIVE, false, true); });
}

HWND GetForegroundWindow() {
  auto& s = State();
  plat::MutexLock guard(g_windowLock);
  return s.appActive ? s.active : nullptr;
}

HWND SetActiveWindow(HWND hwnd) {
  HWND old = GetActiveWindow();
  if (!IsWindow(hwnd)) return nullptr;
  RunOnWindowThread(hwnd, [hwnd] { ActivateWindow(hwnd, WA_ACTIVE, false, true); });
  return old;
}

HWND GetActiveWindow() {
  auto& s = State();
  plat::MutexLock guard(g_windowLock);
  return s.active;
}

BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

HWND SetFocus(HWND hwnd) {
  if (hwnd == nullptr) {
    HWND old;
    {
      auto& s = State();
      plat::MutexLock guard(g_windowLock);
      old = s.focus;
      s.focus = nullptr;
    }
    if (old != nullptr) SendMessageW(old, WM_KILLFOCUS, 0, 0);
    return old;
  }
  HWND root;
  bool activate;
  HWND before;
  {
    auto& s = State();
    plat::MutexLock guard(g_windowLock);
    if (FindLocked(hwnd) == nullptr) return nullptr;
    root = RootLocked(hwnd);
    activate = s.active != root || !s.appActive;
    before = s.focus;
  }
  // Activating gives the focus to the top-level window (WM_ACTIVATE's default) on the way.
  if (activate) ActivateWindow(root, WA_ACTIVE, false, true);
  HWND old;
  {
    auto& s = State();
    plat::MutexLock guard(g_windowLock);
    // Activation may have destroyed the window; if WM_ACTIVATE's default already focused it, the
    // focus from before the call is returned.
    if (FindLocked(hwnd) == nullptr) return nullptr;
    old = s.focus;
    if (old == hwnd) return before;
    s.focus = hwnd;
  }
  if (old != nullptr) SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  SendMessageW(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  // After an activation, the previous focus reported is the one from before it, not the top-level
  // window that activation focused.
  return activate ? before : old;
}

HWND GetFocus() {
  auto& s = State();
  plat::MutexLock guard(g_windowLock);
  return s.focus;
}

// Always succeed.
BOOL AllowSetForegroundWindow(DWORD /*processId*/) { return 1; }
BOOL AttachThreadInput(DWORD /*attach*/, DWORD /*attachTo*/, BOOL /*doAttach*/) { return 1; }

}  // namespace plat
