/*
 * Keeps the process-wide pointer, keyboard, mouse-tracking and input-method state in one
 * InputState guarded by g_windowLock, and turns backend events into window messages. Each Route
 * function updates that state under the lock, then picks a target with the lock released. Mouse
 * events go to the capture window or the window hit under the pointer, and keys and text go to the
 * focus window or else the active one. Sends and posts happen outside the lock. Hover and leave
 * tracking use hover timers in the window thread's queue; HoverDue runs when one expires, and
 * CheckLeave runs when the pointer moves off or the capture ends. The same state answers the
 * Win32-style queries and the cursor and text-input calls.
 */
#include "platform/window/Input.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/os/TextConvert.h"
#include "platform/window/Cursor.h"
#include "platform/window/Focus.h"
#include "platform/window/Ime.h"
#include "platform/window/InputRouter.h"
#include "platform/window/Screen.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowInternal.h"

namespace plat {
namespace detail {
namespace {

// Guarded by g_windowLock.
struct InputState {
  POINT cursor;
  BYTE keys[256] = {};  // 0x80 down, 0x01 toggled
  HWND over = nullptr;  // window the pointer was last routed to
  // The window armed by TrackMouseEvent, with its TME_HOVER and TME_LEAVE bits in trackFlags; the
  // two are cleared together.
  HWND trackHwnd = nullptr;
  DWORD trackFlags = 0;
  UINT hoverTime = 400;
  // The pointer position where hover timing last restarted.
  POINT hoverAnchor;
  // The last button press, used for double-click detection. It is cleared after a double click, so
  // a third press starts a new pair.
  HWND lastDownHwnd = nullptr;
  MouseButton lastDownButton = MouseButton::Left;
  DWORD lastDownTime = 0;
  POINT lastDownPt;
  UINT doubleClickTime = 500;
  HCURSOR cursorHandle = nullptr;
  // The root window being dragged since BeginMoveLoop; moveOffset is the cursor minus that
  // window's top-left corner.
  HWND moving = nullptr;
  POINT moveOffset;
  // The input method's text in progress, with the caret index into it clamped to [0, size].
  bool composing = false;
  std::wstring composition;
  int compositionCursor = 0;
  HWND textInput = nullptr;  // the window that asked for text input (BeginTextInput)
};

InputState& In() {
  static auto* state = new InputState();
  return *state;
}

// Builds the MK_ flags from the held bits of the key table; the caller holds g_windowLock.
WPARAM MouseKeysLocked() {
  const auto& k = In().keys;
  WPARAM mk = 0;
  if (k[VK_LBUTTON] & 0x80) mk |= MK_LBUTTON;
  if (k[VK_RBUTTON] & 0x80) mk |= MK_RBUTTON;
  if (k[VK_MBUTTON] & 0x80) mk |= MK_MBUTTON;
  if (k[VK_SHIFT] & 0x80) mk |= MK_SHIFT;
  if (k[VK_CONTROL] & 0x80) mk |= MK_CONTROL;
  return mk;
}

// The deepest window under the pointer, from the desktop's hint or the window positions.
HWND HitLocked(POINT screen, HWND over) ORVEK_REQUIRES(g_windowLock) {
  // Works only from the desktop's hint window. A hint that is unknown or hidden gives null.
  // Otherwise the screen point is made client-relative to the hint before descending to the
  // deepest child.
  if (over != nullptr) {
    Window* w = FindLocked(over);
    if (w == nullptr || (w->style & WS_VISIBLE) == 0) return nullptr;
    POINT o = ClientOriginLocked(*w);
    return DeepestChildLocked(over, POINT{screen.x - o.x, screen.y - o.y});
  }
  return nullptr;
}

HWND Hit(POINT screen, HWND over) {
  // Without a hint, the window positions decide through WindowFromPoint.
  if (over == nullptr) return WindowFromPoint(screen);
  plat::MutexLock guard(g_windowLock);
  return HitLocked(screen, over);
}

LPARAM ClientLParam(HWND hwnd, POINT screen) {
  POINT pt = screen;
  ScreenToClient(hwnd, &pt);
  // The low word carries client x and the high word carries client y.
  return MAKELPARAM(pt.x, pt.y);
}

void ScheduleHover(HWND hwnd, UINT ms) {
  DWORD thread = GetWindowThreadProcessId(hwnd, nullptr);
  auto q = QueueOf(thread);
  if (!q) return;
  {
    std::lock_guard<std::mutex> guard(q->m);
    // A queue holds at most one hover timer: any earlier one, for whatever window, is removed
    // before the new one is added. Wake then lets a waiting loop see the new deadline.
    q->timers.erase(std::remove_if(q->timers.begin(), q->timers.end(), [](const Timer& t) { return t.hover; }),
                    q->timers.end());
    Timer t;
    t.hwnd = hwnd;
    t.hover = true;
    t.due = CurrentClock().Now() + std::chrono::milliseconds(ms);
    q->timers.push_back(t);
  }
  q->Wake();
}

void CancelHover(HWND hwnd) {
  DWORD thread = GetWindowThreadProcessId(hwnd, nullptr);
  auto q = QueueOf(thread);
  if (!q) return;
  std::lock_guard<std::mutex> guard(q->m);
  q->timers.erase(std::remove_if(q->timers.begin(), q->timers.end(), [](const Timer& t) { return t.hover; }),
                  q->timers.end());
}

// Posts WM_MOUSELEAVE when the tracked window is no longer under the pointer.
void CheckLeave(HWND nowOver) {
  HWND leave = nullptr;
  {
    auto& s = State();
    plat::MutexLock guard(g_windowLock);
    auto& in = In();
    // A leave is due only when TME_LEAVE is tracked, the pointer is elsewhere, and the tracked
    // window does not hold the capture. During a capture the leave waits until ReleaseCapture
    // calls this again. Tracking is cleared first, so each request yields one WM_MOUSELEAVE.
    if (in.trackHwnd != nullptr && (in.trackFlags & TME_LEAVE) && nowOver != in.trackHwnd &&
        s.capture != in.trackHwnd) {
      leave = in.trackHwnd;
      in.trackHwnd = nullptr;
      in.trackFlags = 0;
    }
  }
  if (leave != nullptr) {
    CancelHover(leave);
    PostInput(leave, WM_MOUSELEAVE, 0, 0);
  }
}

UINT ButtonMessage(MouseButton b, bool down, bool dbl) {
  const UINT base = b == MouseButton::Left ? WM_LBUTTONDOWN : b == MouseButton::Right ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
  // Relies on each button's messages following the same layout: down, then up at down + 1, then
  // double-click at down + 2.
  return down ? (dbl ? base + 2 : base) : base + 1;
}

UINT ButtonVk(MouseButton b) {
  return b == MouseButton::Left ? VK_LBUTTON : b == MouseButton::Right ? VK_RBUTTON : VK_MBUTTON;
}

// The window keys go to: the focus window, else the active one.
HWND KeyTarget() {
  auto& s = State();
  plat::MutexLock guard(g_windowLock);
  HWND target = s.focus != nullptr ? s.focus : s.active;
  // A window that is disabled, or has a disabled ancestor, gets no keys at all.
  if (target == nullptr || !EnabledChainLocked(target)) return nullptr;
  return target;
}

}  // namespace

POINT CursorPosition() {
  plat::MutexLock guard(g_windowLock);
  return In().cursor;
}

void HoverDue(HWND hwnd) {
  LPARAM lp = 0;
  WPARAM mk = 0;
  {
    plat::MutexLock guard(g_windowLock);
    auto& in = In();
    // Fires only if the window is still tracked for hover and still under the pointer. TME_HOVER
    // is then cleared, so each request gives one WM_MOUSEHOVER.
    if (in.trackHwnd != hwnd || !(in.trackFlags & TME_HOVER) || in.over != hwnd) return;
    in.trackFlags &= ~TME_HOVER;
    Window* w = FindLocked(hwnd);
    if (w == nullptr) return;
    POINT o = ClientOriginLocked(*w);
    lp = MAKELPARAM(in.cursor.x - o.x, in.cursor.y - o.y);
    mk = MouseKeysLocked();
  }
  PostInput(hwnd, WM_MOUSEHOVER, mk, lp);
}

// Drops every reference to a window that is going away. A live capture holder that is not being
// destroyed is released through ReleaseCapture, so WM_CAPTURECHANGED is sent; otherwise the
// capture is just cleared. Both follow-up calls run after the lock is released.
void ForgetWindowInput(HWND hwnd) {
  bool release = false;
  bool endText = false;
  {
    auto& s = State();
    plat::MutexLock guard(g_windowLock);
    auto& in = In();
    if (in.trackHwnd == hwnd) {
      in.trackHwnd = nullptr;
      in.trackFlags = 0;
    }
    if (in.over == hwnd) in.over = nullptr;
    if (in.lastDownHwnd == hwnd) in.lastDownHwnd = nullptr;
    if (in.moving == hwnd) in.moving = nullptr;
    if (in.textInput == hwnd) endText = true;
    if (s.capture == hwnd) {
      Window* w = FindLocked(hwnd);
      if (w != nullptr && !w->destroying) {
        release = true;
      } else {
        s.capture = nullptr;
      }
    }
  }
  if (release) ReleaseCapture();
  if (endText) EndTextInput(hwnd);
}

// Starts dragging the top-level window only while the left button is held. With the cursor at
// (500,300) and the window at (400,280), the offset is (100,20), so a later move to (600,350)
// places the window at (500,330).
void BeginMoveLoop(HWND hwnd) {
  HWND root = GetAncestor(hwnd, GA_ROOT);
  RECT r;
  if (root == nullptr || !GetWindowRect(root, &r)) return;
  {
    plat::MutexLock guard(g_windowLock);
    auto& in = In();
    if (!(in.keys[VK_LBUTTON] & 0x80)) return;
    in.moving = root;
    in.moveOffset = POINT{in.cursor.x - r.left, in.cursor.y - r.top};
  }
  SendMessageW(root, WM_ENTERSIZEMOVE, 0, 0);
}

}  // namespace detail

using namespace detail;

HWND SetCapture(HWND hwnd) {
  HWND old;
  {
    auto& s = State();
    plat::MutexLock guard(g_windowLock);
    if (FindLocked(hwnd) == nullptr) return nullptr;
    old = s.capture;
    s.capture = hwnd;
  }
  // The previous capture holder is told the new one, unless it is the same window.
  if (old != nullptr && old != hwnd) SendMessageW(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  if (WindowBackend* backend = CurrentBackend()) backend->CaptureChanged(hwnd);
  return old;
}

BOOL ReleaseCapture() {
  HWND old;
  HWND over;
  {
    auto& s = State();
    plat::MutexLock guard(g_windowLock);
    old = s.capture;
    s.capture = nullptr;
    over = In().over;
  }
  if (old != nullptr) {
    SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
    if (WindowBackend* backend = CurrentBackend()) backend->CaptureChanged(nullptr);
    // A leave that waited for the capture to end.
    POINT cursor = CursorPosition();
    HWND now = WindowFromPoint(cursor);
    // The window now under the pointer is used when WindowFromPoint finds one; otherwise the last
    // routed window is used.
    CheckLeave(over == nullptr ? now : (now != nullptr ? now : over));
  }
  return 1;
}

HWND GetCapture() {
  auto& s = State();
  plat::MutexLock guard(g_windowLock);
  return s.capture;
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track) {
  if (track == nullptr) return 0;
  if (track->dwFlags & TME_QUERY) {
    plat::MutexLock guard(g_windowLock);
    auto& in = In();
    track->hwndTrack = in.trackHwnd;
    // Flags are reported only while some window is tracked.
    track->dwFlags = in.trackHwnd != nullptr ? in.trackFlags : 0;
    track->dwHoverTime = in.hoverTime;
    return 1;
  }
  HWND hwnd = track->hwndTrack;
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (track->dwFlags & TME_CANCEL) {
    {
      plat::MutexLock guard(g_windowLock);
      auto& in = In();
      if (in.trackHwnd == hwnd) {
        // Cancelling clears only the requested bits, and tracking ends once none remain.
        in.trackFlags &= ~(track->dwFlags & (TME_HOVER | TME_LEAVE));
        if (in.trackFlags == 0) in.trackHwnd = nullptr;
      }
    }
    if (track->dwFlags & TME_HOVER) CancelHover(hwnd);
    return 1;
  }
  bool leaveNow = false;
  UINT hover = 0;
  {
    plat::MutexLock guard(g_windowLock);
    auto& in = In();
    const bool over = in.over == hwnd;
    if (!over) {
      // For a window not under the pointer, TME_LEAVE posts WM_MOUSELEAVE at once and nothing is
      // recorded.
      leaveNow = (track->dwFlags & TME_LEAVE) != 0;
    } else {
      // Switching to another window resets the flags, so the old window's bits do not carry over.
      if (in.trackHwnd != hwnd) in.trackFlags = 0;
      in.trackHwnd = hwnd;
      in.trackFlags |= track->dwFlags & (TME_HOVER | TME_LEAVE);
      if (track->dwFlags & TME_HOVER) {
        // HOVER_DEFAULT means 400 ms, and any other value is raised to at least 1 ms.
        in.hoverTime = track->dwHoverTime == HOVER_DEFAULT ? 400 : std::max<DWORD>(track->dwHoverTime, 1);
        in.hoverAnchor = in.cursor;
        hover = in.hoverTime;
      }
    }
  }
  if (leaveNow) PostInput(hwnd, WM_MOUSELEAVE, 0, 0);
  if (hover != 0) ScheduleHover(hwnd, hover);
  return 1;
}

BOOL GetCursorPos(POINT* pt) {
  if (pt == nullptr) return 0;
  *pt = CursorPosition();
  return 1;
}

BOOL SetCursorPos(int x, int y) {
  {
    plat::MutexLock guard(g_windowLock);
    In().cursor = POINT{x, y};
  }
  if (WindowBackend* backend = CurrentBackend()) backend->CursorMoved(POINT{x, y});
  return 1;
}

std::int16_t GetKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  plat::MutexLock guard(g_windowLock);
  const BYTE k = In().keys[vk];
  // Maps the table's bits onto the result: 0x8000 for held and bit 0 for toggled.
  return static_cast<std::int16_t>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

std::int16_t GetAsyncKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  plat::MutexLock guard(g_windowLock);
  return static_cast<std::int16_t>((In().keys[vk] & 0x80) ? 0x8000 : 0);
}

UINT GetDoubleClickTime() {
  plat::MutexLock guard(g_windowLock);
  return In().doubleClickTime;
}

BOOL SetDoubleClickTime(UINT ms) {
  plat::MutexLock guard(g_windowLock);
  // A time of 0 restores the 500 ms default.
  In().doubleClickTime = ms == 0 ? 500 : ms;
  return 1;
}

// Routing.

void RouteMouseMove(POINT screen, HWND over) {
  HWND moving = nullptr;
  POINT offset;
  {
    plat::MutexLock guard(g_windowLock);
    auto& in = In();
    in.cursor = screen;
    // During a move loop the pointer only repositions the dragged window, and no mouse message is
    // routed.
    if (in.moving != nullptr && (in.keys[VK_LBUTTON] & 0x80)) {
      moving = in.moving;
      offset = in.moveOffset;
    }
  }
  if (moving != nullptr) {
    SetWindowPos(moving, nullptr, screen.x - offset.x, screen.y - offset.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  HWND capture = GetCapture();
  HWND under = Hit(screen, over);
  HWND target = capture != nullptr ? capture : under;
  {
    plat::MutexLock guard(g_windowLock);
    // over records the window actually under the pointer, even when a capture redirects the
    // messages.
    In().over = under;
  }
  CheckLeave(under);
  UINT rehover = 0;
  {
    plat::MutexLock guard(g_windowLock);
    auto& in = In();
    // Hover timing restarts when the pointer strays more than 2 pixels on either axis. From anchor
    // (100,100), a move to (103,100) reschedules, but (102,101) does not.
    if (in.trackHwnd != nullptr && in.trackHwnd == under && (in.trackFlags & TME_HOVER) &&
        (std::abs(screen.x - in.hoverAnchor.x) > 2 || std::abs(screen.y - in.hoverAnchor.y) > 2)) {
      in.hoverAnchor = screen;
      rehover = in.hoverTime;
    }
  }
  if (rehover != 0) ScheduleHover(under, rehover);
  if (target == nullptr) return;
  {
    plat::MutexLock guard(g_windowLock);
    if (!EnabledChainLocked(target)) return;
  }
  LRESULT hit = HTCLIENT;
  // With a capture, hit testing and WM_SETCURSOR are skipped, and hit stays HTCLIENT, so client
  // messages are posted.
  if (capture == nullptr) {
    hit = SendMessageW(target, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    SendMessageW(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(static_cast<int>(hit), WM_MOUSEMOVE));
  }
  WPARAM mk;
  {
    plat::MutexLock guard(g_windowLock);
    mk = MouseKeysLocked();
  }
  // A caption hit gets a nonclient move carrying screen coordinates instead of client ones.
  if (hit == HTCAPTION) {
    PostInput(target, WM_NCMOUSEMOVE, static_cast<WPARAM>(hit), MAKELPARAM(screen.x, screen.y));
  } else {
    PostInput(target, WM_MOUSEMOVE, mk, ClientLParam(target, screen));
  }
}

void RouteMouseButton(MouseButton button, bool down, POINT screen, HWND over) {
  HWND endMove = nullptr;
  {
    plat::MutexLock guard(g_windowLock);
    auto& in = In();
    in.cursor = screen;
    BYTE& k = in.keys[ButtonVk(button)];
    // The held bit changes before targeting, so the MK_ flags posted with this message already
    // include this press or release.
    k = down ? static_cast<BYTE>(k | 0x80) : static_cast<BYTE>(k & ~0x80);
    // Releasing the left button ends a move loop, and that release is consumed.
    if (!down && button == MouseButton::Left && in.moving != nullptr) {
      endMove = in.moving;
      in.moving = nullptr;
    }
  }
  if (endMove != nullptr) {
    SendMessageW(endMove, WM_EXITSIZEMOVE, 0, 0);
    return;
  }
  HWND capture = GetCapture();
  HWND target = capture != nullptr ? capture : Hit(screen, over);
  if (target == nullptr) return;
  {
    plat::MutexLock guard(g_windowLock);
    if (!EnabledChainLocked(target)) return;
  }
  LRESULT hit = HTCLIENT;
  if (capture == nullptr) hit = SendMessageW(target, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
  const UINT downMsg = ButtonMessage(button, true, false);
  if (down && capture == nullptr) {
    HWND root = GetAncestor(target, GA_ROOT);
    bool needActivate;
    {
      auto& s = State();
      plat::MutexLock guard(g_windowLock);
      // Activation is needed when the click lands in a root that is not active, or while the
      // application itself is inactive.
      needActivate = s.active != root || !s.appActive;
    }
    if (needActivate) {
      const LRESULT r = SendMessageW(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(root),
                                     MAKELPARAM(static_cast<int>(hit), static_cast<int>(downMsg)));
      if (r == MA_ACTIVATE || r == MA_ACTIVATEANDEAT) ActivateWindow(root, WA_CLICKACTIVE, false, true);
      // The EAT answers swallow the click. The target may also be destroyed during activation, so
      // it is checked again.
      if (r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT) return;
      if (!IsWindow(target)) return;
    }
    SendMessageW(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                 MAKELPARAM(static_cast<int>(hit), static_cast<int>(downMsg)));
  }
  bool dbl = false;
  WPARAM mk;
  {
    plat::MutexLock guard(g_windowLock);
    auto& in = In();
    mk = MouseKeysLocked();
    if (down) {
      Window* w = FindLocked(target);
      const bool classDbl = w != nullptr && (w->cls->style & CS_DBLCLKS) != 0;
      const DWORD now = NowMs();
      const int halfX = GetSystemMetrics(SM_CXDOUBLECLK) / 2;
      const int halfY = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
      // All of these must hold for a double click: the class has CS_DBLCLKS or the hit is a
      // caption, the window and button are the same, the time is within the limit, and the
      // distance is within half the double-click rectangle. With the 500 ms limit, presses at 1000
      // and 1400 ms qualify. The unsigned subtraction keeps the elapsed time right across a NowMs
      // wrap.
      if ((classDbl || hit == HTCAPTION) && in.lastDownHwnd == target && in.lastDownButton == button &&
          now - in.lastDownTime <= in.doubleClickTime && std::abs(screen.x - in.lastDownPt.x) <= halfX &&
          std::abs(screen.y - in.lastDownPt.y) <= halfY) {
        dbl = true;
        in.lastDownHwnd = nullptr;
      } else {
        in.lastDownHwnd = target;
        in.lastDownButton = button;
        in.lastDownTime = now;
        in.lastDownPt = screen;
      }
    }
  }
  if (hit == HTCAPTION) {
    // Only the left button produces caption messages; other buttons on a caption are dropped.
    if (button != MouseButton::Left) return;
    const UINT msg = down ? (dbl ? WM_NCLBUTTONDBLCLK : WM_NCLBUTTONDOWN) : WM_NCLBUTTONUP;
    PostInput(target, msg, static_cast<WPARAM>(hit), MAKELPARAM(screen.x, screen.y));
    return;
  }
  PostInput(target, ButtonMessage(button, down, dbl), mk, ClientLParam(target, screen));
}

void RouteMouseWheel(int delta, POINT screen, HWND over) {
  {
    plat::MutexLock guard(g_windowLock);
    In().cursor = screen;
  }
  HWND capture = GetCapture();
  HWND target = capture != nullptr ? capture : Hit(screen, over);
  if (target == nullptr) return;
  WPARAM mk;
  {
    plat::MutexLock guard(g_windowLock);
    if (!EnabledChainLocked(target)) return;
    mk = MouseKeysLocked();
  }
  // The key flags go in the low word and the delta in the high word. Unlike button messages,
  // lParam holds screen coordinates.
  PostInput(target, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<int>(mk), delta), MAKELPARAM(screen.x, screen.y));
}

void RoutePointerLeft() {
  {
    plat::MutexLock guard(g_windowLock);
    In().over = nullptr;
  }
  CheckLeave(nullptr);
}

void RouteKey(UINT vk, bool down, UINT scanCode, bool extended, DWORD ch) {
  // Masks the key code into the 256-entry table.
  vk &= 0xFF;
  bool wasDown, alt, ctrl;
  {
    plat::MutexLock guard(g_windowLock);
    auto& k = In().keys;
    wasDown = (k[vk] & 0x80) != 0;
    if (down) {
      // Lock keys toggle on the first press only, so auto-repeat does not flip them back.
      if (!wasDown && (vk == VK_CAPITAL || vk == VK_NUMLOCK || vk == VK_SCROLL)) k[vk] ^= 0x01;
      k[vk] |= 0x80;
    } else {
      k[vk] &= static_cast<BYTE>(~0x80);
    }
    alt = (k[VK_MENU] & 0x80) != 0;
    ctrl = (k[VK_CONTROL] & 0x80) != 0;
  }
  HWND target = KeyTarget();
  if (target == nullptr) return;
  // A key is a system key for Alt without Ctrl, for F10, for Alt itself pressed without Ctrl, and
  // for any Alt release; the next line makes an Alt release with Ctrl held a plain WM_KEYUP.
  const bool sys = (alt && !ctrl) || vk == VK_F10 || (vk == VK_MENU && !ctrl && down) || (vk == VK_MENU && !down);
  UINT msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  if (!down && vk == VK_MENU && ctrl) msg = WM_KEYUP;
  // lParam bits: repeat count 1, scan code in bits 16–23, extended in bit 24, Alt in bit 29,
  // previous state in bit 30, transition in bit 31. A release always sets the previous-state bit.
  LPARAM lp = 1 | (static_cast<LPARAM>(scanCode & 0xFF) << 16) | (extended ? (1 << 24) : 0) | (alt ? (1 << 29) : 0);
  if (down ? wasDown : true) lp |= (1 << 30);
  if (!down) lp |= static_cast<LPARAM>(1u << 31);
  // The typed character travels only with the key press.
  PostInput(target, msg, vk, lp, down ? ch : 0);
}

void RouteText(const std::wstring& text) {
  HWND target = KeyTarget();
  if (target == nullptr) return;
  bool endComposition = false;
  {
    plat::MutexLock guard(g_windowLock);
    auto& in = In();
    if (in.composing) {
      in.composing = false;
      in.composition.clear();
      in.compositionCursor = 0;
      endComposition = true;
    }
  }
  // A pending composition is ended before the committed characters arrive.
  if (endComposition) PostInput(target, WM_IME_ENDCOMPOSITION, 0, 0);
  for (wchar_t c : text) {
    auto cp = static_cast<std::uint32_t>(c);
    // Code points above 0xFFFF become surrogate pairs. U+1F600 gives 0xF600 after the subtraction,
    // so the pair is 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
    if (cp > 0xFFFF) {
      cp -= 0x10000;
      PostInput(target, WM_CHAR, 0xD800 + (cp >> 10), 1);
      PostInput(target, WM_CHAR, 0xDC00 + (cp & 0x3FF), 1);
    } else {
      PostInput(target, WM_CHAR, cp, 1);
    }
  }
}

void RouteComposition(const std::wstring& text, int cursor) {
  HWND target = KeyTarget();
  if (target == nullptr) return;
  bool start = false, end = false;
  {
    plat::MutexLock guard(g_windowLock);
    auto& in = In();
    // The first non-empty text starts a composition, and empty text while composing ends it. Empty
    // text when not composing posts nothing.
    if (!in.composing && !text.empty()) {
      in.composing = true;
      start = true;
    } else if (in.composing && text.empty()) {
      in.composing = false;
      end = true;
    }
    in.composition = text;
    in.compositionCursor = std::clamp(cursor, 0, static_cast<int>(text.size()));
  }
  if (start) PostInput(target, WM_IME_STARTCOMPOSITION, 0, 0);
  if (!text.empty() || end) {
    // wParam carries the last character of the composition, or 0 when it has just been cleared.
    PostInput(target, WM_IME_COMPOSITION, text.empty() ? 0 : text.back(), GCS_COMPSTR | GCS_CURSORPOS);
  }
  if (end) PostInput(target, WM_IME_ENDCOMPOSITION, 0, 0);
}

void RouteDesktopFocus(HWND topLevel) {
  if (topLevel == nullptr) {
    DeactivateApp();
  } else {
    ActivateWindow(topLevel, WA_ACTIVE, true, false);
  }
}

DWORD DefaultCharForKey(UINT vk, bool shift, bool ctrl, bool capsLock) {
  if (vk >= 'A' && vk <= 'Z') {
    // Ctrl+letter gives control codes 1–26 (Ctrl+A is 1). Otherwise the letter is uppercase only
    // when exactly one of Shift and Caps Lock is on, so Shift with Caps gives 'a'.
    if (ctrl) return vk - 'A' + 1;
    return (shift != capsLock) ? vk : vk + ('a' - 'A');
  }
  // Ctrl with any key other than a letter types nothing.
  if (ctrl) return 0;
  if (vk >= '0' && vk <= '9') {
    // The characters the US layout puts on Shift+digit, indexed by digit: Shift+1 gives '!'.
    static const char shifted[] = ")!@#$%^&*(";
    return shift ? static_cast<DWORD>(shifted[vk - '0']) : vk;
  }
  switch (vk) {
    case VK_SPACE: return L' ';
    case VK_BACK: return 0x08;
    case VK_TAB: return 0x09;
    case VK_RETURN: return 0x0D;
    case VK_ESCAPE: return 0x1B;
    default: return 0;
  }
}

// Input method.

struct InputContext {
  HWND hwnd;
};

HIMC ImmGetContext(HWND hwnd) {
  if (!IsWindow(hwnd)) return nullptr;
  // Each call allocates a new context, which ImmReleaseContext deletes; the window argument is
  // ignored there.
  return new InputContext{hwnd};
}

BOOL ImmReleaseContext(HWND /*hwnd*/, HIMC context) {
  if (context == nullptr) return 0;
  delete context;
  return 1;
}

LONG_PTR ImmGetCompositionStringW(HIMC context, DWORD index, void* buffer, DWORD bufferBytes) {
  // -1 for a null context, 0 for an index other than the two supported ones.
  if (context == nullptr) return -1;
  plat::MutexLock guard(g_windowLock);
  auto& in = In();
  const std::u16string units = ToUtf16(in.composition);
  if (index == GCS_CURSORPOS) {
    // In UTF-16 units, as the text is handed out.
    const auto before = std::wstring_view(in.composition).substr(0, static_cast<std::size_t>(in.compositionCursor));
    return static_cast<LONG_PTR>(ToUtf16(before).size());
  }
  if (index != GCS_COMPSTR) return 0;
  const auto bytes = static_cast<DWORD>(units.size() * sizeof(char16_t));
  if (bufferBytes == 0 || buffer == nullptr) return bytes;
  // Copies whole UTF-16 units only: 10 bytes into a 7-byte buffer copies 6.
  const DWORD n = std::min(bytes, bufferBytes) & ~1u;
  std::memcpy(buffer, units.data(), n);
  return n;
}

BOOL ImmSetCompositionWindow(HIMC context, const COMPOSITIONFORM* form) {
  if (context == nullptr || form == nullptr) return 0;
  RECT area = form->rcArea;
  // Without CFS_RECT the point becomes a rectangle 1 wide and 20 tall. Adding the client origin
  // then turns it into screen coordinates for the backend.
  if (!(form->dwStyle & CFS_RECT)) area = RECT{form->ptCurrentPos.x, form->ptCurrentPos.y, form->ptCurrentPos.x + 1,
                                               form->ptCurrentPos.y + 20};
  POINT o{0, 0};
  ClientToScreen(context->hwnd, &o);
  OffsetRect(&area, o.x, o.y);
  if (WindowBackend* backend = CurrentBackend()) backend->TextInputArea(context->hwnd, area);
  return 1;
}

void BeginTextInput(HWND hwnd) {
  if (!IsWindow(hwnd)) return;
  {
    plat::MutexLock guard(g_windowLock);
    In().textInput = hwnd;
  }
  if (WindowBackend* backend = CurrentBackend()) backend->TextInputWanted(hwnd, true);
}

void EndTextInput(HWND hwnd) {
  {
    plat::MutexLock guard(g_windowLock);
    auto& in = In();
    // Only the window that currently holds text input can end it; any other call does nothing.
    if (in.textInput != hwnd) return;
    in.textInput = nullptr;
    // What the input method was composing is abandoned with the text input.
    in.composing = false;
    in.composition.clear();
    in.compositionCursor = 0;
  }
  if (WindowBackend* backend = CurrentBackend()) backend->TextInputWanted(hwnd, false);
}

HWND GetTextInputWindow() {
  plat::MutexLock guard(g_windowLock);
  return In().textInput;
}

// Cursors.

namespace {
struct SystemCursor {
  int id;
};
// The cursor ids LoadCursorW accepts. A handle is the address of its entry, so handles stay fixed
// and CursorId can map them back.
SystemCursor g_cursors[14] = {{32512}, {32513}, {32514}, {32515}, {32516}, {32642}, {32643},
                                                 {32644}, {32645}, {32646}, {32648}, {32649}, {32650}, {32651}};
}  // namespace

HCURSOR LoadCursorW(HINSTANCE instance, const wchar_t* name) {
  // Only integer-resource names with a null instance are looked up; anything else gives null.
  if (instance != nullptr || !IS_INTRESOURCE(name)) return nullptr;
  const auto id = static_cast<int>(reinterpret_cast<std::uintptr_t>(name));
  for (auto& c : g_cursors) {
    if (c.id == id) return reinterpret_cast<HCURSOR>(&c);
  }
  return nullptr;
}

int CursorId(HCURSOR cursor) {
  if (cursor == nullptr) return 0;
  for (auto& c : g_cursors) {
    if (reinterpret_cast<HCURSOR>(&c) == cursor) return c.id;
  }
  return 0;
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old;
  {
    plat::MutexLock guard(g_windowLock);
    old = In().cursorHandle;
    In().cursorHandle = cursor;
  }
  // The backend hears only about a change to a non-null cursor; setting null is just recorded.
  if (cursor != nullptr && cursor != old) {
    if (WindowBackend* backend = CurrentBackend()) backend->CursorChanged(CursorId(cursor));
  }
  return old;
}

HCURSOR GetCursor() {
  plat::MutexLock guard(g_windowLock);
  return In().cursorHandle;
}

}  // namespace plat
