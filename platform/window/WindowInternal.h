// Shared state of the window layer, for its own sources only (not for callers).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ThreadAnnotations.h"
#include "platform/gfx/Surface.h"
#include "platform/os/Clock.h"
#include "platform/window/Backend.h"
#include "platform/window/Cursor.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"
#include "platform/window/WindowTimer.h"

namespace plat::detail {

struct WindowClass {
  std::wstring name;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int clsExtra = 0;
  int wndExtra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HICON iconSmall = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  ATOM atom = 0;
};

struct Window {
  HWND handle = nullptr;
  DWORD thread = 0;
  std::shared_ptr<const WindowClass> cls;
  WNDPROC proc = nullptr;
  LONG_PTR userData = 0;
  LONG_PTR id = 0;
  HINSTANCE instance = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;  // WS_CHILD windows
  HWND owner = nullptr;   // top-level windows
  RECT rect;              // screen coordinates, or the parent's client coordinates for a child
  RECT restoreRect;       // the normal rectangle while minimised or maximised
  std::wstring title;
  std::vector<std::pair<std::wstring, HANDLE>> props;  // names folded to lower case
  std::vector<BYTE> extra;
  std::vector<HWND> children;  // z-order, front first
  bool hasUpdate = false;
  bool erase = false;
  RECT update;
  std::uint64_t updateSerial = 0;
  gfx::Surface surface;
  bool layeredContent = false;  // UpdateLayeredWindow gave the content
  COLORREF layeredKey = 0;
  BYTE layeredAlpha = 255;
  DWORD layeredFlags = 0;
  bool destroying = false;
};

// The lock of the window layer's shared state: the window table below and the input state of
// Input.cpp.  A global rather than a member so that the lock annotations name one lock however
// the state is reached.
extern plat::Mutex g_windowLock;

struct WindowState {
  std::unordered_map<HWND, std::shared_ptr<Window>> windows ORVEK_GUARDED_BY(g_windowLock);
  std::vector<HWND> topLevels ORVEK_GUARDED_BY(g_windowLock);  // z-order, front first (topmost windows first)
  std::vector<std::shared_ptr<WindowClass>> classes ORVEK_GUARDED_BY(g_windowLock);
  std::uintptr_t nextHandle ORVEK_GUARDED_BY(g_windowLock) = 0x10020;
  ATOM nextAtom ORVEK_GUARDED_BY(g_windowLock) = 0xC000;
  HWND active ORVEK_GUARDED_BY(g_windowLock) = nullptr;
  HWND focus ORVEK_GUARDED_BY(g_windowLock) = nullptr;
  HWND capture ORVEK_GUARDED_BY(g_windowLock) = nullptr;
  bool appActive ORVEK_GUARDED_BY(g_windowLock) = false;
};
WindowState& State();

// The desktop window's handle value.
HWND DesktopHandle();

// Lookups: under the lock (Locked) or taking it.
Window* FindLocked(HWND hwnd) ORVEK_REQUIRES(g_windowLock);
std::shared_ptr<Window> Find(HWND hwnd);
bool IsTopLevelLocked(const Window& w) ORVEK_REQUIRES(g_windowLock);
HWND RootLocked(HWND hwnd) ORVEK_REQUIRES(g_windowLock);
// The client area's top-left corner in screen coordinates.
POINT ClientOriginLocked(const Window& w) ORVEK_REQUIRES(g_windowLock);
bool VisibleChainLocked(HWND hwnd) ORVEK_REQUIRES(g_windowLock);
bool EnabledChainLocked(HWND hwnd) ORVEK_REQUIRES(g_windowLock);
// The deepest visible child of hwnd (or hwnd) under a point in hwnd's client coordinates.
HWND DeepestChildLocked(HWND hwnd, POINT client) ORVEK_REQUIRES(g_windowLock);

// Calls the window procedure on this thread (0 for a bad handle).
LRESULT CallProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Sizes the surface to the client area (keeping what fits) and invalidates the new client.
void ResizeSurfaceLocked(Window& w, int width, int height) ORVEK_REQUIRES(g_windowLock);

// The layer's parts tidy up after a window is gone (called on the window's thread).
void ForgetWindowTimers(HWND hwnd, DWORD thread);
void ForgetWindowMessages(HWND hwnd, DWORD thread);
void ForgetWindowInput(HWND hwnd);
void ForgetDeviceRegistrations(HWND hwnd);

// Activation (Focus.cpp).  how: WA_ACTIVE or WA_CLICKACTIVE.  fromDesktop: the desktop already
// gave us the focus (no need to ask the backend).
void ActivateWindow(HWND hwnd, WORD how, bool fromDesktop, bool raise);
// Another program took the focus.
void DeactivateApp();
// Moves the activation away from a window that is hidden, minimised or destroyed.
void ActivateOtherThan(HWND hwnd);

// Message queues (MessageQueue.cpp).
struct SentItem {
  HWND hwnd = nullptr;
  UINT msg = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  std::function<void()> task;
  LRESULT result = 0;
  bool done = false;
  std::shared_ptr<struct Queue> sender;
};

struct Posted {
  MSG msg;
  std::shared_ptr<void> payload;
};

struct Timer {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  UINT period = 0;
  Clock::time_point due;
  TIMERPROC proc = nullptr;
  bool hover = false;  // the hover deadline of TrackMouseEvent
};

struct Queue {
  DWORD thread = 0;
  std::mutex m;
  std::condition_variable cv;
  std::deque<Posted> posted;
  std::deque<std::shared_ptr<SentItem>> sent;
  std::deque<std::function<void()>> tasks;
  bool quit = false;
  int quitCode = 0;
  std::vector<Timer> timers;
  UINT_PTR nextThreadTimer = 0x7FF0;
  bool sleepingInBackend = false;
  bool wakePending = false;
  bool dead = false;

  // Wakes the thread; call after changing the queue, without holding m.
  void Wake();
};

DWORD ThisThread();
std::shared_ptr<Queue> ThisQueue();
std::shared_ptr<Queue> QueueOf(DWORD thread);
// Milliseconds of the current clock (message times).
DWORD NowMs();
// Posts an input message (time and cursor filled in).
void PostInput(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, DWORD translatedChar = 0);

// Input (Input.cpp): called by the queue when a hover deadline passed.
void HoverDue(HWND hwnd);
// The default of WM_NCLBUTTONDOWN on the caption: the window follows the pointer until the
// left button is released.
void BeginMoveLoop(HWND hwnd);
POINT CursorPosition();

}  // namespace plat::detail
