/*
 * Keeps one process-wide table of windows and window classes behind g_windowLock, and implements
 * the Win32-style window calls on it: class registration, creation and destruction, window longs,
 * geometry, z-order, show states, properties and text. Each window is a shared_ptr in
 * State().windows, keyed by handle. Top-level z-order lives in State().topLevels and each child
 * list lives in its parent's children vector, both front-first. Functions named ...Locked expect
 * the lock to be held; the others take it briefly, copy what they need and release it before
 * calling a window procedure or the backend, so procedures can call back in. Moves, show-state
 * changes and enabling run on the window's own thread, and top-level changes reach the current
 * WindowBackend after the window's own messages.
 */
#include "platform/window/Window.h"

#include <algorithm>
#include <cstring>
#include <cwctype>

#include "platform/os/TextConvert.h"
#include "platform/window/Edit.h"
#include "platform/window/Focus.h"
#include "platform/window/Input.h"
#include "platform/window/Paint.h"
#include "platform/window/Screen.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowInternal.h"

namespace plat {

namespace {
// Each thread keeps its own error code, so a failure set on one thread is never seen by
// GetLastError on another.
thread_local DWORD t_lastError = 0;
}  // namespace

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD code) { t_lastError = code; }

namespace detail {

namespace {

// The system classes that exist before the program registers any of its own; added while the
// state is built, before any thread can reach it (and a caller may already hold the lock).
void AddSystemClasses(WindowState& s) ORVEK_NO_THREAD_SAFETY_ANALYSIS {
  // The edit class takes the atom nextAtom starts at and advances it, so every class registered
  // later gets a later atom and no two classes share one.
  auto edit = std::make_shared<WindowClass>();
  edit->name = WC_EDITW;
  edit->style = CS_DBLCLKS;
  edit->proc = EditWndProc;
  edit->cursor = LoadCursorW(nullptr, IDC_IBEAM);
  edit->atom = s.nextAtom++;
  s.classes.push_back(std::move(edit));
}

}  // namespace

// Guards State(): the window map, the class list, the z-order lists, and the focus, active and
// capture handles that SendNcDestroyAndRemove clears.
plat::Mutex g_windowLock;

// A function-local static initialiser builds the state once, even when threads race to the first
// call. It is heap-allocated and never deleted, so calls made while other statics are being
// destroyed still find it.
WindowState& State() {
  static WindowState* state = [] {
    auto* created = new WindowState();  // lives to the end of the process
    AddSystemClasses(*created);
    return created;
  }();
  return *state;
}

// A fixed sentinel handle. IsWindow, GetWindowRect, GetClientRect, ClientToScreen, GetWindow and
// CreateWindowExW each test for it before looking in the window map.
HWND DesktopHandle() { return reinterpret_cast<HWND>(std::uintptr_t{0x10010}); }

// The returned raw pointer is only valid while the caller keeps holding g_windowLock. Any handle
// not in the map gives null.
Window* FindLocked(HWND hwnd) {
  auto& s = State();
  auto it = s.windows.find(hwnd);
  return it == s.windows.end() ? nullptr : it->second.get();
}

// Returns a shared_ptr, so the Window outlives the lock and stays valid even if another thread
// removes it from the map meanwhile.
std::shared_ptr<Window> Find(HWND hwnd) {
  auto& s = State();
  plat::MutexLock guard(g_windowLock);
  auto it = s.windows.find(hwnd);
  return it == s.windows.end() ? nullptr : it->second;
}

// Top-level means only "no WS_CHILD", so popups and owned windows count as top-level and sit in
// State().topLevels.
bool IsTopLevelLocked(const Window& w) { return (w.style & WS_CHILD) == 0; }

// Follows parent links while the window is a child and stops at the first window whose parent is
// gone. For example, a button in a child panel of a frame yields the frame. An unknown handle
// gives null.
HWND RootLocked(HWND hwnd) {
  Window* w = FindLocked(hwnd);
  while (w != nullptr && (w->style & WS_CHILD) != 0) {
    Window* p = FindLocked(w->parent);
    if (p == nullptr) break;
    w = p;
  }
  return w != nullptr ? w->handle : nullptr;
}

// A child's rect is relative to its parent's client area, which here is the parent's whole window
// rect. The screen origin is therefore the sum of the left/top offsets up the chain. For example,
// a top-level at (100,50) holding a child at (10,20) gives (110,70).
POINT ClientOriginLocked(const Window& w) {
  POINT pt{w.rect.left, w.rect.top};
  const Window* cur = &w;
  while ((cur->style & WS_CHILD) != 0) {
    const Window* p = FindLocked(cur->parent);
    if (p == nullptr) break;
    pt.x += p->rect.left;
    pt.y += p->rect.top;
    cur = p;
  }
  return pt;
}

// Every window from hwnd up to its top-level must carry WS_VISIBLE. A chain that breaks before
// reaching a top-level counts as not visible.
bool VisibleChainLocked(HWND hwnd) {
  Window* w = FindLocked(hwnd);
  while (w != nullptr) {
    if ((w->style & WS_VISIBLE) == 0) return false;
    if ((w->style & WS_CHILD) == 0) return true;
    w = FindLocked(w->parent);
  }
  return false;
}

// The same walk for WS_DISABLED. Any disabled ancestor, or a broken chain, makes the answer false.
bool EnabledChainLocked(HWND hwnd) {
  Window* w = FindLocked(hwnd);
  while (w != nullptr) {
    if ((w->style & WS_DISABLED) != 0) return false;
    if ((w->style & WS_CHILD) == 0) return true;
    w = FindLocked(w->parent);
  }
  return false;
}

// Children are ordered front-first, so the first visible child without WS_EX_TRANSPARENT whose
// rect holds the point is the topmost hit. The search recurses with the point shifted into that
// child's coordinates and returns hwnd itself when no child is hit.
HWND DeepestChildLocked(HWND hwnd, POINT client) {
  Window* w = FindLocked(hwnd);
  if (w == nullptr) return nullptr;
  for (HWND c : w->children) {
    Window* cw = FindLocked(c);
    if (cw == nullptr || (cw->style & WS_VISIBLE) == 0 || (cw->exStyle & WS_EX_TRANSPARENT) != 0) continue;
    if (PtInRect(&cw->rect, client)) {
      return DeepestChildLocked(c, POINT{client.x - cw->rect.left, client.y - cw->rect.top});
    }
  }
  return hwnd;
}

// The procedure pointer is copied under the lock and called after the lock is released, so the
// procedure may call any function here that takes the lock. An unknown handle returns 0 without a
// call; a null procedure falls back to DefWindowProcW.
LRESULT CallProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc = nullptr;
  {
    plat::MutexLock guard(g_windowLock);
    Window* w = FindLocked(hwnd);
    if (w == nullptr) return 0;
    proc = w->proc;
  }
  return proc != nullptr ? proc(hwnd, msg, wParam, lParam) : DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Keeps the overlapping top-left block of old pixels, at 4 bytes per pixel, and marks the whole
// new surface for repaint. For example, 100x80 resized to 120x60 copies 100 pixels from each of
// the first 60 rows; the rest of the new surface is left as gfx::Surface creates it.
void ResizeSurfaceLocked(Window& w, int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (w.surface.Width() == width && w.surface.Height() == height) return;
  gfx::Surface resized(width, height);
  const int cw = std::min(width, w.surface.Width());
  const int ch = std::min(height, w.surface.Height());
  for (int y = 0; y < ch; ++y) std::memcpy(resized.Row(y), w.surface.Row(y), static_cast<std::size_t>(cw) * 4);
  w.surface = std::move(resized);
  // A surface with no width or no height has nothing to paint, so no update is left pending for
  // it.
  w.hasUpdate = width > 0 && height > 0;
  w.update = RECT{0, 0, width, height};
  ++w.updateSerial;
}

}  // namespace detail

using namespace detail;

namespace {

// Lower-cases each character with towlower in the current C locale. Class names and property names
// are compared through this fold, so "Button" and "BUTTON" match. Null becomes an empty string.
std::wstring Fold(const wchar_t* text) {
  std::wstring out = text != nullptr ? text : L"";
  for (auto& c : out) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return out;
}

// An integer-resource "name" is an atom and must match exactly. Any other name is compared folded
// against every class in turn. A null name finds nothing.
std::shared_ptr<WindowClass> FindClassLocked(const wchar_t* name) ORVEK_REQUIRES(g_windowLock) {
  if (name == nullptr) return nullptr;
  auto& s = State();
  if (IS_INTRESOURCE(name)) {
    const auto atom = static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name));
    for (auto& c : s.classes) {
      if (c->atom == atom) return c;
    }
    return nullptr;
  }
  const std::wstring folded = Fold(name);
  for (auto& c : s.classes) {
    if (Fold(c->name.c_str()) == folded) return c;
  }
  return nullptr;
}

// Each new window's handle is 4 above the previous one's, because nextHandle only grows.
HWND NewHandleLocked() ORVEK_REQUIRES(g_windowLock) {
  auto& s = State();
  s.nextHandle += 4;
  return reinterpret_cast<HWND>(s.nextHandle);
}

// topLevels keeps every topmost window ahead of the plain ones, and firstPlain is the index where
// the plain group starts. For example, with [T1,T2,P1,P2]: topmost at front goes to 0, topmost not
// at front goes to 2, plain at front goes to 2, and plain at back goes to 4. The handle is removed
// first so it is never listed twice.
void InsertTopLevelLocked(HWND hwnd, bool topmost, bool atFront) ORVEK_REQUIRES(g_windowLock) {
  auto& z = State().topLevels;
  z.erase(std::remove(z.begin(), z.end(), hwnd), z.end());
  std::size_t firstPlain = 0;
  while (firstPlain < z.size()) {
    Window* w = FindLocked(z[firstPlain]);
    if (w == nullptr || (w->exStyle & WS_EX_TOPMOST) == 0) break;
    ++firstPlain;
  }
  std::size_t at;
  if (topmost) {
    at = atFront ? 0 : firstPlain;
  } else {
    at = atFront ? firstPlain : z.size();
  }
  z.insert(z.begin() + static_cast<std::ptrdiff_t>(at), hwnd);
}

// The sibling list a window lives in.
std::vector<HWND>* SiblingsLocked(Window& w) ORVEK_REQUIRES(g_windowLock) {
  // Top-level windows share State().topLevels. A child whose parent is no longer in the map has no
  // sibling list, so callers get null and must check for it.
  if ((w.style & WS_CHILD) == 0) return &State().topLevels;
  Window* p = FindLocked(w.parent);
  return p != nullptr ? &p->children : nullptr;
}

// Reports the owning thread. It returns false for any handle not in the map, the desktop sentinel
// included.
bool OnOwnThread(HWND hwnd, DWORD* thread) {
  plat::MutexLock guard(g_windowLock);
  Window* w = FindLocked(hwnd);
  if (w == nullptr) return false;
  *thread = w->thread;
  return true;
}

// Runs f on the window's thread; false for a bad handle.
template <typename F>
bool OnWindowThread(HWND hwnd, F&& f) {
  DWORD thread = 0;
  if (!OnOwnThread(hwnd, &thread)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  // On the owning thread f runs inline. Otherwise it is copied into a std::function and handed to
  // RunOnWindowThread, whose nonzero result counts as success.
  if (thread == ThisThread()) {
    f();
    return true;
  }
  return RunOnWindowThread(hwnd, std::function<void()>(f)) != 0;
}

// Only top-level windows have a native counterpart, so child moves are not reported here. The rect
// is copied under the lock and the backend is called without it.
void NotifyBackendMoved(HWND hwnd) {
  WindowBackend* backend = CurrentBackend();
  if (backend == nullptr) return;
  RECT rect;
  bool top = false;
  {
    plat::MutexLock guard(g_windowLock);
    Window* w = FindLocked(hwnd);
    if (w == nullptr) return;
    top = IsTopLevelLocked(*w);
    rect = w->rect;
  }
  if (top) backend->WindowMoved(hwnd, rect);
}

// A child has no native window, so the backend is told that the whole client area of the child's
// root is dirty. For example, a root of 800x600 gives {0,0,800,600}. Nothing happens without a
// backend or when the root cannot be found.
void ContentChanged(HWND hwnd) {
  WindowBackend* backend = CurrentBackend();
  if (backend == nullptr) return;
  HWND root;
  RECT dirty;
  {
    plat::MutexLock guard(g_windowLock);
    root = RootLocked(hwnd);
    Window* r = FindLocked(root);
    if (r == nullptr) return;
    dirty = RECT{0, 0, RectWidth(r->rect), RectHeight(r->rect)};
  }
  backend->WindowContentChanged(root, dirty);
}

// Hide / show without messages to the window itself; returns whether visibility changed.
bool SetVisibleFlag(HWND hwnd, bool visible) {
  plat::MutexLock guard(g_windowLock);
  Window* w = FindLocked(hwnd);
  if (w == nullptr) return false;
  const bool was = (w->style & WS_VISIBLE) != 0;
  if (was == visible) return false;
  // Showing queues a full-window repaint with background erase and bumps updateSerial; an empty
  // rect leaves no update pending. Hiding keeps whatever update was already pending.
  if (visible) {
    w->style |= WS_VISIBLE;
    w->hasUpdate = !IsRectEmpty(&w->rect);
    w->update = RECT{0, 0, RectWidth(w->rect), RectHeight(w->rect)};
    w->erase = true;
    ++w->updateSerial;
  } else {
    w->style &= ~WS_VISIBLE;
  }
  return true;
}

void AfterVisibility(HWND hwnd, bool visible, bool activate) {
  bool top = false;
  {
    plat::MutexLock guard(g_windowLock);
    Window* w = FindLocked(hwnd);
    if (w == nullptr) return;
    top = IsTopLevelLocked(*w);
  }
  // Only top-level windows are reported to the backend; a child's visibility change is shown by
  // repainting its root at the end.
  if (WindowBackend* backend = CurrentBackend(); backend != nullptr && top) {
    // The first frame goes up with the window: it is painted before the window is shown, not
    // left to the message loop after whatever else waits in the queue.
    if (visible) UpdateWindow(hwnd);
    backend->WindowShown(hwnd, visible, activate);
  }
  // A hidden window cannot stay active or keep input state, so activation moves to another window
  // and its input state is forgotten.
  if (!visible) {
    ActivateOtherThan(hwnd);
    ForgetWindowInput(hwnd);
  }
  if (!top) ContentChanged(hwnd);
}

void SendDestroy(HWND hwnd) {
  // WM_DESTROY reaches the parent before its children, depth-first. Each child is flagged
  // destroying before its message, so a DestroyWindow call on it from inside a procedure returns
  // at once. The child list is copied under the lock because procedures may change it.
  CallProc(hwnd, WM_DESTROY, 0, 0);
  std::vector<HWND> children;
  {
    plat::MutexLock guard(g_windowLock);
    if (Window* w = FindLocked(hwnd)) children = w->children;
  }
  for (HWND c : children) {
    {
      plat::MutexLock guard(g_windowLock);
      if (Window* cw = FindLocked(c)) cw->destroying = true;
    }
    SendDestroy(c);
  }
}

// Runs bottom-up: children get WM_NCDESTROY before their parent. Then the backend, timers, queued
// messages, input state and device registrations for the window are dropped, and finally the
// window leaves the map and its lists.
void SendNcDestroyAndRemove(HWND hwnd) {
  std::vector<HWND> children;
  DWORD thread = 0;
  bool top = false;
  {
    plat::MutexLock guard(g_windowLock);
    Window* w = FindLocked(hwnd);
    if (w == nullptr) return;
    children = w->children;
    thread = w->thread;
    top = IsTopLevelLocked(*w);
  }
  for (HWND c : children) SendNcDestroyAndRemove(c);
  CallProc(hwnd, WM_NCDESTROY, 0, 0);
  if (top) {
    if (WindowBackend* backend = CurrentBackend()) backend->WindowDestroyed(hwnd);
  }
  ForgetWindowTimers(hwnd, thread);
  ForgetWindowMessages(hwnd, thread);
  ForgetWindowInput(hwnd);
  ForgetDeviceRegistrations(hwnd);
  // keep is declared outside the locked block, so the last reference to the Window, and its
  // destructor, go only after the lock is released.
  std::shared_ptr<Window> keep;
  {
    auto& s = State();
    plat::MutexLock guard(g_windowLock);
    auto it = s.windows.find(hwnd);
    if (it == s.windows.end()) return;
    keep = it->second;
    if (auto* sib = SiblingsLocked(*keep)) sib->erase(std::remove(sib->begin(), sib->end(), hwnd), sib->end());
    s.topLevels.erase(std::remove(s.topLevels.begin(), s.topLevels.end(), hwnd), s.topLevels.end());
    s.windows.erase(it);
    // Cleared here so that focus, activation and capture never name a handle that is no longer in
    // the map.
    if (s.focus == hwnd) s.focus = nullptr;
    if (s.active == hwnd) s.active = nullptr;
    if (s.capture == hwnd) s.capture = nullptr;
  }
}

// Takes the keyboard focus away when it is on hwnd or one of its child windows.
void DropFocusInside(HWND hwnd) {
  // Walks from the focused window up through its parents until a top-level is reached. The focus
  // is cleared only when hwnd lies on that path.
  HWND focus = GetFocus();
  bool inside = false;
  {
    plat::MutexLock guard(g_windowLock);
    for (Window* f = FindLocked(focus); f != nullptr; f = FindLocked(f->parent)) {
      if (f->handle == hwnd) inside = true;
      if ((f->style & WS_CHILD) == 0) break;
    }
  }
  if (inside) SetFocus(nullptr);
}

}  // namespace

// The class needs a non-empty name and a procedure. A name that matches an existing class
// case-insensitively fails with ERROR_CLASS_ALREADY_EXISTS. A negative cbWndExtra is stored as 0,
// and the new atom is the return value.
ATOM RegisterClassExW(const WNDCLASSEXW* cls) {
  if (cls == nullptr || cls->lpszClassName == nullptr || cls->lpszClassName[0] == 0 || cls->lpfnWndProc == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto& s = State();
  plat::MutexLock guard(g_windowLock);
  if (FindClassLocked(cls->lpszClassName) != nullptr) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  auto c = std::make_shared<WindowClass>();
  c->name = cls->lpszClassName;
  c->style = cls->style;
  c->proc = cls->lpfnWndProc;
  c->clsExtra = cls->cbClsExtra;
  c->wndExtra = std::max(cls->cbWndExtra, 0);
  c->instance = cls->hInstance;
  c->icon = cls->hIcon;
  c->iconSmall = cls->hIconSm;
  c->cursor = cls->hCursor;
  c->background = cls->hbrBackground;
  c->atom = s.nextAtom++;
  s.classes.push_back(c);
  return c->atom;
}

ATOM RegisterClassW(const WNDCLASSW* cls) {
  // Copies the short form into the extended form and reuses RegisterClassExW's checks. A null
  // argument returns 0 without setting an error.
  if (cls == nullptr) return 0;
  WNDCLASSEXW ex;
  ex.style = cls->style;
  ex.lpfnWndProc = cls->lpfnWndProc;
  ex.cbClsExtra = cls->cbClsExtra;
  ex.cbWndExtra = cls->cbWndExtra;
  ex.hInstance = cls->hInstance;
  ex.hIcon = cls->hIcon;
  ex.hCursor = cls->hCursor;
  ex.hbrBackground = cls->hbrBackground;
  ex.lpszMenuName = cls->lpszMenuName;
  ex.lpszClassName = cls->lpszClassName;
  return RegisterClassExW(&ex);
}

// The instance is ignored; lookup is by name or atom only. Existing windows hold their class by
// shared_ptr in cls, so they keep its data after it is unregistered.
BOOL UnregisterClassW(const wchar_t* className, HINSTANCE /*instance*/) {
  auto& s = State();
  plat::MutexLock guard(g_windowLock);
  auto c = FindClassLocked(className);
  if (c == nullptr) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return 0;
  }
  s.classes.erase(std::remove(s.classes.begin(), s.classes.end(), c), s.classes.end());
  return 1;
}

// lpszClassName echoes the caller's pointer and the atom is the return value. A null out is
// reported as ERROR_CLASS_DOES_NOT_EXIST, the same as an unknown class.
BOOL GetClassInfoExW(HINSTANCE /*instance*/, const wchar_t* className, WNDCLASSEXW* out) {
  plat::MutexLock guard(g_windowLock);
  auto c = FindClassLocked(className);
  if (c == nullptr || out == nullptr) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return 0;
  }
  out->style = c->style;
  out->lpfnWndProc = c->proc;
  out->cbClsExtra = c->clsExtra;
  out->cbWndExtra = c->wndExtra;
  out->hInstance = c->instance;
  out->hIcon = c->icon;
  out->hIconSm = c->iconSmall;
  out->hCursor = c->cursor;
  out->hbrBackground = c->background;
  out->lpszMenuName = nullptr;
  out->lpszClassName = className;
  return c->atom;
}

// Copies at most maxCount-1 characters and always terminates, returning the count copied. For
// example, the name "Edit" with maxCount 3 gives "Ed" and returns 2.
int GetClassNameW(HWND hwnd, wchar_t* buffer, int maxCount) {
  if (buffer == nullptr || maxCount <= 0) return 0;
  plat::MutexLock guard(g_windowLock);
  Window* w = FindLocked(hwnd);
  if (w == nullptr) {
    buffer[0] = 0;
    return 0;
  }
  const std::wstring& name = w->cls->name;
  const int n = std::min<int>(static_cast<int>(name.size()), maxCount - 1);
  std::wmemcpy(buffer, name.data(), static_cast<std::size_t>(n));
  buffer[n] = 0;
  return n;
}

HWND CreateWindowExW(DWORD exStyle, const wchar_t* className, const wchar_t* windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  ThisQueue();  // the creating thread gets its queue now
  // CW_USEDEFAULT in x puts the window at (0,0) whatever y was. CW_USEDEFAULT in width gives
  // 640x480 whatever height was. Negative sizes become 0.
  if (x == CW_USEDEFAULT) x = y = 0;
  if (width == CW_USEDEFAULT) {
    width = 640;
    height = 480;
  }
  width = std::max(width, 0);
  height = std::max(height, 0);
  // The show bits are stripped from the stored style and applied through ShowWindow at the end.
  // This way a window becomes visible only after WM_CREATE, WM_SIZE and WM_MOVE.
  const bool wantVisible = (style & WS_VISIBLE) != 0;
  HWND hwnd;
  bool child = (style & WS_CHILD) != 0;
  {
    auto& s = State();
    plat::MutexLock guard(g_windowLock);
    auto cls = FindClassLocked(className);
    if (cls == nullptr) {
      SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    HWND owner = nullptr;
    // A desktop parent means no parent. A child needs an existing parent. A non-child given a
    // parent is owned by that parent's root, so naming a control as owner makes its top-level
    // window the owner.
    if (parent == DesktopHandle()) parent = nullptr;
    if (child) {
      if (FindLocked(parent) == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
      }
    } else if (parent != nullptr) {
      if (FindLocked(parent) == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
      }
      owner = RootLocked(parent);
    }
    auto w = std::make_shared<Window>();
    // The handle is registered before any message is sent, so WM_NCCREATE and WM_CREATE handlers
    // can already use it with every call here.
    hwnd = NewHandleLocked();
    w->handle = hwnd;
    w->thread = ThisThread();
    w->cls = cls;
    w->proc = cls->proc;
    w->instance = instance;
    w->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    w->exStyle = exStyle;
    w->parent = child ? parent : nullptr;
    w->owner = owner;
    // For a child, the menu argument carries the control id; other windows get id 0.
    w->id = child ? reinterpret_cast<LONG_PTR>(menu) : 0;
    w->rect = RECT{x, y, x + width, y + height};
    w->restoreRect = w->rect;
    w->title = windowName != nullptr ? windowName : L"";
    w->extra.assign(static_cast<std::size_t>(cls->wndExtra), 0);
    w->surface.Resize(width, height);
    s.windows.emplace(hwnd, w);
    if (child) {
      Window* p = FindLocked(parent);
      // A new child goes to the front of its parent's list, the top of that z-order. A new
      // top-level goes to the front of its topmost or plain group.
      p->children.insert(p->children.begin(), hwnd);
    } else {
      InsertTopLevelLocked(hwnd, (exStyle & WS_EX_TOPMOST) != 0, true);
    }
  }

  // Top-level windows are sent WM_GETMINMAXINFO first, with the maximised size and position taken
  // from the work area.
  if (!child) {
    MINMAXINFO mmi;
    int l, t, r, b;
    GetWorkArea(&l, &t, &r, &b);
    mmi.ptMaxSize = POINT{r - l, b - t};
    mmi.ptMaxPosition = POINT{l, t};
    mmi.ptMinTrackSize = POINT{0, 0};
    mmi.ptMaxTrackSize = POINT{0x7FFF, 0x7FFF};
    CallProc(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  }

  CREATESTRUCTW cs;
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menu;
  cs.hwndParent = parent;
  cs.x = x;
  cs.y = y;
  cs.cx = width;
  cs.cy = height;
  cs.style = static_cast<LONG>(style);
  cs.lpszName = windowName;
  cs.lpszClass = className;
  cs.dwExStyle = exStyle;
  // A zero answer to WM_NCCREATE aborts creation. The window then gets WM_NCDESTROY only, no
  // WM_DESTROY, and null is returned.
  if (CallProc(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) == 0) {
    SendNcDestroyAndRemove(hwnd);
    return nullptr;
  }
  RECT calc{x, y, x + width, y + height};
  // The client area always equals the window rect here (see GetClientRect), whatever the procedure
  // does with this rectangle.
  CallProc(hwnd, WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&calc));
  // A WM_CREATE answer of -1 goes through DestroyWindow, so the window gets both WM_DESTROY and
  // WM_NCDESTROY before null is returned.
  if (CallProc(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  // A procedure may destroy its window while it is being created, so later steps recheck IsWindow,
  // and the result is null if the window is gone.
  if (!IsWindow(hwnd)) return nullptr;
  if (!child) {
    // The backend learns of a top-level window only once WM_CREATE has succeeded.
    if (WindowBackend* backend = CurrentBackend()) backend->WindowCreated(hwnd);
  }
  CallProc(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
  CallProc(hwnd, WM_MOVE, 0, MAKELPARAM(x, y));
  if (wantVisible && IsWindow(hwnd)) {
    int cmd = SW_SHOW;
    if (style & WS_MINIMIZE) cmd = SW_SHOWMINIMIZED;
    if (style & WS_MAXIMIZE) cmd = SW_SHOWMAXIMIZED;
    // Children and WS_EX_NOACTIVATE windows are shown with SW_SHOWNA, which overrides any minimise
    // or maximise request, so creating them never takes activation.
    if (child || (exStyle & WS_EX_NOACTIVATE) != 0) cmd = SW_SHOWNA;
    ShowWindow(hwnd, cmd);
  }
  return IsWindow(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
  std::vector<HWND> owned;
  {
    auto& s = State();
    plat::MutexLock guard(g_windowLock);
    Window* w = FindLocked(hwnd);
    if (w == nullptr) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    // Only the owning thread may destroy a window; other threads get ERROR_ACCESS_DENIED. A second
    // call during destruction returns 1 at once because of the destroying flag.
    if (w->thread != ThisThread()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return 0;
    }
    if (w->destroying) return 1;
    w->destroying = true;
    for (HWND t : s.topLevels) {
      Window* tw = FindLocked(t);
      if (tw != nullptr && tw->owner == hwnd) owned.push_back(t);
    }
  }
  // Owned top-level windows go first, each on its own thread, before the owner is hidden or gets
  // WM_DESTROY.
  for (HWND o : owned) {
    DWORD thread = 0;
    if (!OnOwnThread(o, &thread)) continue;
    if (thread == ThisThread()) {
      DestroyWindow(o);
    } else {
      RunOnWindowThread(o, [o] { DestroyWindow(o); });
    }
  }
  // Hidden first: the activation, focus and capture move away before WM_DESTROY.
  bool wasVisible;
  {
    plat::MutexLock guard(g_windowLock);
    Window* w = FindLocked(hwnd);
    wasVisible = w != nullptr && (w->style & WS_VISIBLE) != 0;
  }
  if (wasVisible && SetVisibleFlag(hwnd, false)) AfterVisibility(hwnd, false, false);
  // Runs even when the window was already hidden, so an active but invisible window also hands
  // activation on.
  ActivateOtherThan(hwnd);
  {
    DropFocusInside(hwnd);
  }
  ForgetWindowInput(hwnd);
  SendDestroy(hwnd);
  SendNcDestroyAndRemove(hwnd);
  return 1;
}

// The desktop sentinel always counts as a window. A window stays valid through WM_DESTROY and
// WM_NCDESTROY until SendNcDestroyAndRemove takes it out of the map.
BOOL IsWindow(HWND hwnd) {
  if (hwnd == DesktopHandle()) return 1;
  plat::MutexLock guard(g_windowLock);
  return FindLocked(hwnd) != nullptr ? 1 : 0;
}

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
  plat::MutexLock guard(g_windowLock);
  Window* w = FindLocked(hwnd);
  if (w == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_USERDATA: return w->userData;
    // The style goes through LONG before widening. Where LONG_PTR is 64 bits, a style with bit 31
    // set therefore comes back negative.
    case GWL_STYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_ID: return w->id;
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    // Gives the parent for a child and the owner for any other window.
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>((w->style & WS_CHILD) ? w->parent : w->owner);
    default:
      // A non-negative index reads cbWndExtra bytes and needs index+sizeof(LONG_PTR) to fit. For
      // example, with 16 extra bytes and an 8-byte LONG_PTR, indexes 0 to 8 work and 9 fails with
      // ERROR_INVALID_PARAMETER.
      if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
        LONG_PTR v;
        std::memcpy(&v, w->extra.data() + index, sizeof v);
        return v;
      }
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
  }
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
  plat::MutexLock guard(g_windowLock);
  Window* w = FindLocked(hwnd);
  if (w == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  LONG_PTR old = 0;
  // Every case stores the value without sending a message or notifying the backend. The previous
  // value is returned; errors return 0 with the error set.
  switch (index) {
    case GWLP_WNDPROC:
      old = reinterpret_cast<LONG_PTR>(w->proc);
      w->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWLP_USERDATA: old = w->userData; w->userData = value; return old;
    case GWL_STYLE: {
      old = static_cast<LONG_PTR>(static_cast<LONG>(w->style));
      // Visibility, minimised and maximised states change through ShowWindow only.
      const DWORD keep = WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE | WS_CHILD;
      w->style = (w->style & keep) | (static_cast<DWORD>(value) & ~keep);
      return old;
    }
    case GWL_EXSTYLE: old = w->exStyle; w->exStyle = static_cast<DWORD>(value); return old;
    case GWLP_ID: old = w->id; w->id = value; return old;
    case GWLP_HINSTANCE:
      old = reinterpret_cast<LONG_PTR>(w->instance);
      w->instance = reinterpret_cast<HINSTANCE>(value);
      return old;
    case GWLP_HWNDPARENT: {
      // A child's parent cannot be changed here; its current parent is returned. For a top-level
      // window the new owner becomes the root of the given window, or null when that handle is
      // unknown.
      if (w->style & WS_CHILD) return reinterpret_cast<LONG_PTR>(w->parent);
      old = reinterpret_cast<LONG_PTR>(w->owner);
      HWND owner = reinterpret_cast<HWND>(value);
      w->owner = FindLocked(owner) != nullptr ? RootLocked(owner) : nullptr;
      return old;
    }
    default:
      if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
        std::memcpy(&old, w->extra.data() + index, sizeof old);
        std::memcpy(w->extra.data() + index, &value, sizeof value);
        return old;
      }
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
  }
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Returns 0 for a null procedure instead of calling anything.
  if (proc == nullptr) return 0;
  return proc(hwnd, msg, wParam, lParam);
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  if (rect == nullptr) return 0;
  // The desktop's rect is the whole screen reported by QueryScreen; every other window's rect is
  // in screen coordinates via its client origin.
  if (hwnd == DesktopHandle()) {
    ScreenInfo info = QueryScreen();
    *rect = RECT{0, 0, info.width, info.height};
    return 1;
  }
  plat::MutexLock guard(g_windowLock);
  Window* w = FindLocked(hwnd);
  if (w == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  POINT o = ClientOriginLocked(*w);
  *rect = RECT{o.x, o.y, o.x + RectWidth(w->rect), o.y + RectHeight(w->rect)};
  return 1;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  if (rect == nullptr) return 0;
  if (hwnd == DesktopHandle()) return GetWindowRect(hwnd, rect);
  plat::MutexLock guard(g_windowLock);
  Window* w = FindLocked(hwnd);
  if (w == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // A minimised window reports an empty client rect. Otherwise the rect is the full window size at
  // origin 0,0.
  if (w->style & WS_MINIMIZE) {
    *rect = RECT{};
  } else {
    *rect = RECT{0, 0, RectWidth(w->rect), RectHeight(w->rect)};
  }
  return 1;
}

namespace {

// The work of SetWindowPos, on the window's thread.
BOOL SetWindowPosHere(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  // Works in two locked phases with WM_WINDOWPOSCHANGING in between. The procedure may edit wp
  // there, and the second phase applies wp as edited.
  WINDOWPOS wp;
  wp.hwnd = hwnd;
  wp.hwndInsertAfter = insertAfter;
  wp.x = x;
  wp.y = y;
  wp.cx = cx;
  wp.cy = cy;
  wp.flags = flags;
  bool top;
  {
    auto& s = State();
    plat::MutexLock guard(g_windowLock);
    Window* w = FindLocked(hwnd);
    if (w == nullptr) return 0;
    top = IsTopLevelLocked(*w);
    // Drop what does not change, so a call that changes nothing sends nothing.
    if (!(wp.flags & SWP_NOMOVE) && w->rect.left == x && w->rect.top == y) wp.flags |= SWP_NOMOVE;
    if (!(wp.flags & SWP_NOSIZE) && RectWidth(w->rect) == cx && RectHeight(w->rect) == cy) wp.flags |= SWP_NOSIZE;
    if (!(wp.flags & SWP_NOZORDER)) {
      auto* sib = SiblingsLocked(*w);
      bool unchanged = false;
      if (sib != nullptr && !sib->empty()) {
        const bool topmost = (w->exStyle & WS_EX_TOPMOST) != 0;
        if (insertAfter == HWND_TOP) {
          auto it = std::find(sib->begin(), sib->end(), hwnd);
          unchanged = it == sib->begin();
          // A plain top-level cannot rise above the topmost windows, so HWND_TOP leaves it
          // unchanged when every window ahead of it is topmost.
          if (!unchanged && top && !topmost) {
            // On top of the plain windows already when everything before it is topmost.
            unchanged = std::all_of(sib->begin(), it, [](HWND h) ORVEK_REQUIRES(g_windowLock) {
              Window* o = FindLocked(h);
              return o != nullptr && (o->exStyle & WS_EX_TOPMOST) != 0;
            });
          }
        } else if (insertAfter == HWND_TOPMOST) {
          // HWND_TOPMOST changes nothing only when the window is already topmost and frontmost.
          // HWND_NOTOPMOST counts as no change for any plain window, whatever its position.
          unchanged = topmost && sib->front() == hwnd;
        } else if (insertAfter == HWND_NOTOPMOST) {
          unchanged = !topmost;
        } else if (insertAfter == HWND_BOTTOM) {
          unchanged = sib->back() == hwnd;
        } else {
          auto it = std::find(sib->begin(), sib->end(), insertAfter);
          // A given window changes nothing when hwnd already follows it directly, or when hwnd is
          // asked to go after itself.
          unchanged = insertAfter == hwnd || (it != sib->end() && it + 1 != sib->end() && *(it + 1) == hwnd);
        }
      }
      if (unchanged) wp.flags |= SWP_NOZORDER;
    }
    const bool visible = (w->style & WS_VISIBLE) != 0;
    // Show and hide requests are dropped when the visibility already matches.
    if ((wp.flags & SWP_SHOWWINDOW) && visible) wp.flags &= ~SWP_SHOWWINDOW;
    if ((wp.flags & SWP_HIDEWINDOW) && !visible) wp.flags &= ~SWP_HIDEWINDOW;
    if (!(wp.flags & SWP_NOACTIVATE)) {
      // Activation is dropped for children, the already active window, WS_EX_NOACTIVATE windows
      // and windows hidden before the call. So a hidden window shown by SWP_SHOWWINDOW is not
      // activated here.
      if (!top || s.active == hwnd || (w->exStyle & WS_EX_NOACTIVATE) || !visible) wp.flags |= SWP_NOACTIVATE;
    }
    const UINT nothing = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    // When nothing is left to do, the call succeeds without sending WM_WINDOWPOSCHANGING or
    // WM_WINDOWPOSCHANGED.
    if ((wp.flags & nothing) == nothing && !(wp.flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED))) {
      return 1;
    }
  }
  if (!(wp.flags & SWP_NOSENDCHANGING)) CallProc(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
  bool moved = false, sized = false, raised = false;
  {
    auto& s = State();
    plat::MutexLock guard(g_windowLock);
    Window* w = FindLocked(hwnd);
    // The procedure may have destroyed the window during WM_WINDOWPOSCHANGING, which makes the
    // call fail with 0.
    if (w == nullptr) return 0;
    RECT r = w->rect;
    if (!(wp.flags & SWP_NOMOVE) && (r.left != wp.x || r.top != wp.y)) {
      OffsetRect(&r, wp.x - r.left, wp.y - r.top);
      moved = true;
    }
    if (!(wp.flags & SWP_NOSIZE)) {
      const int ncx = std::max(wp.cx, 0), ncy = std::max(wp.cy, 0);
      if (RectWidth(r) != ncx || RectHeight(r) != ncy) {
        r.right = r.left + ncx;
        r.bottom = r.top + ncy;
        sized = true;
      }
    }
    // The flags are recomputed from what really changed, so WM_WINDOWPOSCHANGED and its
    // WM_MOVE/WM_SIZE only report real moves and sizes.
    if (!moved) wp.flags |= SWP_NOMOVE;
    if (!sized) wp.flags |= SWP_NOSIZE;
    w->rect = r;
    // restoreRect follows the rect only in the normal state, so a minimised or maximised window
    // keeps the rect it will return to.
    if ((w->style & (WS_MINIMIZE | WS_MAXIMIZE)) == 0) w->restoreRect = r;
    if (sized) ResizeSurfaceLocked(*w, RectWidth(r), RectHeight(r));
    if (!(wp.flags & SWP_NOZORDER)) {
      HWND after = wp.hwndInsertAfter;
      if (top) {
        if (after == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
        if (after == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
        // TOP, TOPMOST and NOTOPMOST move the window to the front of its group after the topmost
        // bit is updated, and count as a raise for the backend. BOTTOM sends it to the back of its
        // group.
        if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
          InsertTopLevelLocked(hwnd, (w->exStyle & WS_EX_TOPMOST) != 0, true);
          raised = true;
        } else if (after == HWND_BOTTOM) {
          InsertTopLevelLocked(hwnd, (w->exStyle & WS_EX_TOPMOST) != 0, false);
        } else if (FindLocked(after) != nullptr) {
          auto& z = s.topLevels;
          z.erase(std::remove(z.begin(), z.end(), hwnd), z.end());
          auto it = std::find(z.begin(), z.end(), after);
          z.insert(it == z.end() ? z.end() : it + 1, hwnd);
        }
      } else if (auto* sib = SiblingsLocked(*w)) {
        sib->erase(std::remove(sib->begin(), sib->end(), hwnd), sib->end());
        auto it = std::find(sib->begin(), sib->end(), after);
        // Among children, the three front requests go to the front and BOTTOM goes to the back. A
        // given window not in the same list also sends the child to the back.
        if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
          sib->insert(sib->begin(), hwnd);
        } else if (after == HWND_BOTTOM || it == sib->end()) {
          sib->push_back(hwnd);
        } else {
          sib->insert(it + 1, hwnd);
        }
      }
    }
  }
  // Visibility changes after the lock is released and before WM_WINDOWPOSCHANGED, so handlers see
  // the new state.
  if (wp.flags & SWP_SHOWWINDOW) SetVisibleFlag(hwnd, true);
  if (wp.flags & SWP_HIDEWINDOW) SetVisibleFlag(hwnd, false);
  CallProc(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
  // Top-level moves and sizes go to the backend. A child's move, size or restacking instead
  // repaints its whole root.
  if (top && (moved || sized)) NotifyBackendMoved(hwnd);
  if (!top && (moved || sized || !(wp.flags & SWP_NOZORDER))) ContentChanged(hwnd);
  if (wp.flags & SWP_SHOWWINDOW) AfterVisibility(hwnd, true, !(wp.flags & SWP_NOACTIVATE));
  if (wp.flags & SWP_HIDEWINDOW) AfterVisibility(hwnd, false, false);
  if (raised) {
    if (WindowBackend* backend = CurrentBackend()) backend->WindowRaised(hwnd);
  }
  // Activation comes last, after the window has its new place and visibility.
  if (!(wp.flags & SWP_NOACTIVATE)) ActivateWindow(hwnd, WA_ACTIVE, false, false);
  return 1;
}

}  // namespace

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  BOOL result = 0;
  // The work runs on the window's thread. An unknown handle returns 0 with
  // ERROR_INVALID_WINDOW_HANDLE set.
  if (!OnWindowThread(hwnd, [&] { result = SetWindowPosHere(hwnd, insertAfter, x, y, cx, cy, flags); })) return 0;
  return result;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  // Always asks for both a move and a size, never restacks or activates, and adds SWP_NOREDRAW
  // when no repaint is asked for.
  return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL ClientToScreen(HWND hwnd, POINT* pt) {
  if (pt == nullptr) return 0;
  // The desktop's client coordinates are screen coordinates, so the point is left as it is. An
  // unknown handle returns 0 without setting an error.
  if (hwnd == DesktopHandle()) return 1;
  plat::MutexLock guard(g_windowLock);
  Window* w = FindLocked(hwnd);
  if (w == nullptr) return 0;
  POINT o = ClientOriginLocked(*w);
  pt->x += o.x;
  pt->y += o.y;
  return 1;
}

BOOL ScreenToClient(HWND hwnd, POINT* pt) {
  if (pt == nullptr) return 0;
  if (hwnd == DesktopHandle()) return 1;
  plat::MutexLock guard(g_windowLock);
  Window* w = FindLocked(hwnd);
  if (w == nullptr) return 0;
  POINT o = ClientOriginLocked(*w);
  pt->x -= o.x;
  pt->y -= o.y;
  return 1;
}

// A null handle stands for the screen. The return packs dx in the low word and dy in the high
// word. For example, mapping from a child whose origin is (110,70) to its top-level at (100,50)
// adds (10,20) to each point.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  POINT a{0, 0}, b{0, 0};
  if (from != nullptr && !ClientToScreen(from, &a)) return 0;
  if (to != nullptr && !ClientToScreen(to, &b)) return 0;
  const int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; points != nullptr && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  return MAKELONG(dx, dy);
}

// Searches the top-level z-order front to back, skipping hidden, minimised and WS_EX_TRANSPARENT
// windows. On a layered window, a pixel with alpha 0 lets the point through to the windows behind
// it.
HWND WindowFromPoint(POINT screenPt) {
  auto& s = State();
  plat::MutexLock guard(g_windowLock);
  for (HWND t : s.topLevels) {
    Window* w = FindLocked(t);
    if (w == nullptr || (w->style & WS_VISIBLE) == 0 || (w->style & WS_MINIMIZE) != 0) continue;
    if ((w->exStyle & WS_EX_TRANSPARENT) != 0 || !PtInRect(&w->rect, screenPt)) continue;
    POINT client{screenPt.x - w->rect.left, screenPt.y - w->rect.top};
    if (w->layeredContent && (w->surface.PixelAt(client.x, client.y) >> 24) == 0) continue;
    return DeepestChildLocked(t, client);
  }
  return nullptr;
}

// Looks only at direct children, and takes the first one in z-order whose rect holds the point,
// visible or not. A point outside the parent's client area gives null; a point on no child gives
// the parent.
HWND ChildWindowFromPoint(HWND parent, POINT clientPt) {
  plat::MutexLock guard(g_windowLock);
  Window* w = FindLocked(parent);
  if (w == nullptr) return nullptr;
  RECT client{0, 0, RectWidth(w->rect), RectHeight(w->rect)};
  if (!PtInRect(&client, clientPt)) return nullptr;
  for (HWND c : w->children) {
    Window* cw = FindLocked(c);
    if (cw != nullptr && PtInRect(&cw->rect, clientPt)) return c;
  }
  return parent;
}

namespace {

BOOL ShowWindowHere(HWND hwnd, int cmd) {
  // The state is captured once up front, and the helper lambdas below decide from this snapshot
  // even after they change the style. The return value is the visibility before the call.
  bool wasVisible, minimized, maximized, top, noActivate;
  RECT restore;
  {
    plat::MutexLock guard(g_windowLock);
    Window* w = FindLocked(hwnd);
    if (w == nullptr) return 0;
    wasVisible = (w->style & WS_VISIBLE) != 0;
    minimized = (w->style & WS_MINIMIZE) != 0;
    maximized = (w->style & WS_MAXIMIZE) != 0;
    top = IsTopLevelLocked(*w);
    noActivate = !top || (w->exStyle & WS_EX_NOACTIVATE) != 0;
    restore = w->restoreRect;
  }
  if (cmd == SW_SHOWDEFAULT) cmd = SW_SHOWNORMAL;
  if (cmd == SW_FORCEMINIMIZE) cmd = SW_MINIMIZE;

  // The current rect is saved as the restore rect only when the window leaves the normal state, so
  // going from maximised to minimised keeps the normal rect.
  auto setState = [&](DWORD add, DWORD remove) {
    plat::MutexLock guard(g_windowLock);
    if (Window* w = FindLocked(hwnd)) {
      if ((w->style & (WS_MINIMIZE | WS_MAXIMIZE)) == 0) w->restoreRect = w->rect;
      w->style = (w->style & ~remove) | add;
    }
  };
  // A hidden window gets WM_SHOWWINDOW and then a show-only SetWindowPosHere. Activation is a
  // separate step, skipped for children and WS_EX_NOACTIVATE windows.
  auto show = [&](bool activate) {
    if (!wasVisible) {
      CallProc(hwnd, WM_SHOWWINDOW, 1, 0);
      SetWindowPosHere(hwnd, nullptr, 0, 0, 0, 0,
                       SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (activate && !noActivate) ActivateWindow(hwnd, WA_ACTIVE, false, true);
  };
  // Moves the window back to the captured restore rect and reports the end of a minimise to the
  // backend. WM_SIZE carries the size actually reached, since WM_WINDOWPOSCHANGING may have edited
  // it.
  auto restoreNormal = [&] {
    setState(0, WS_MINIMIZE | WS_MAXIMIZE);
    if (minimized) {
      if (WindowBackend* backend = CurrentBackend(); backend != nullptr && top) backend->WindowMinimized(hwnd, false);
    }
    SetWindowPosHere(hwnd, nullptr, restore.left, restore.top, RectWidth(restore), RectHeight(restore),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    RECT r;
    GetWindowRect(hwnd, &r);
    InvalidateRect(hwnd, nullptr, 1);
    CallProc(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(RectWidth(r), RectHeight(r)));
  };
  // The rect is kept and WM_SIZE reports 0x0. The window is shown if hidden, and either activated
  // or made to hand activation to another window.
  auto minimize = [&](bool activateIt) {
    if (!minimized) {
      setState(WS_MINIMIZE, WS_MAXIMIZE);
      if (WindowBackend* backend = CurrentBackend(); backend != nullptr && top) backend->WindowMinimized(hwnd, true);
      CallProc(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
    }
    show(false);
    if (activateIt) {
      if (!noActivate) ActivateWindow(hwnd, WA_ACTIVE, false, true);
    } else {
      ActivateOtherThan(hwnd);
    }
  };

  switch (cmd) {
    case SW_HIDE:
      // Hiding an already hidden window sends nothing.
      if (wasVisible) {
        CallProc(hwnd, WM_SHOWWINDOW, 0, 0);
        SetWindowPosHere(hwnd, nullptr, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWNOACTIVATE:
      if (minimized || maximized) {
        if (cmd == SW_RESTORE && minimized && maximized) {
          // A maximised window that was minimised comes back maximised.
          setState(0, WS_MINIMIZE);
          if (WindowBackend* backend = CurrentBackend(); backend != nullptr && top) {
            backend->WindowMinimized(hwnd, false);
          }
          RECT r;
          GetWindowRect(hwnd, &r);
          InvalidateRect(hwnd, nullptr, 1);
          CallProc(hwnd, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(RectWidth(r), RectHeight(r)));
        } else {
          restoreNormal();
        }
      }
      show(cmd != SW_SHOWNOACTIVATE);
      break;
    case SW_SHOW: show(true); break;
    case SW_SHOWNA: show(false); break;
    case SW_SHOWMINIMIZED: minimize(true); break;
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE: minimize(false); break;
    // The procedure may change the maximised size and position in mmi, and the window then takes
    // those values.
    case SW_SHOWMAXIMIZED: {
      if (!maximized || minimized) {
        MINMAXINFO mmi;
        int l, t, r, b;
        GetWorkArea(&l, &t, &r, &b);
        mmi.ptMaxSize = POINT{r - l, b - t};
        mmi.ptMaxPosition = POINT{l, t};
        mmi.ptMinTrackSize = POINT{0, 0};
        mmi.ptMaxTrackSize = POINT{0x7FFF, 0x7FFF};
        CallProc(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        if (minimized) {
          if (WindowBackend* backend = CurrentBackend(); backend != nullptr && top) {
            backend->WindowMinimized(hwnd, false);
          }
        }
        setState(WS_MAXIMIZE, WS_MINIMIZE);
        // Coming from the normal state, the restore rect is reset to the rect captured before
        // maximising, so SW_RESTORE returns there afterwards.
        if (!maximized) {
          plat::MutexLock guard(g_windowLock);
          if (Window* w = FindLocked(hwnd)) w->restoreRect = restore;
        }
        SetWindowPosHere(hwnd, nullptr, mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxSize.x, mmi.ptMaxSize.y,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        InvalidateRect(hwnd, nullptr, 1);
        CallProc(hwnd, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(mmi.ptMaxSize.x, mmi.ptMaxSize.y));
      }
      show(true);
      break;
    }
    // An unknown command sets ERROR_INVALID_PARAMETER but still returns the previous visibility.
    default: SetLastError(ERROR_INVALID_PARAMETER); break;
  }
  return wasVisible ? 1 : 0;
}

}  // namespace

BOOL ShowWindow(HWND hwnd, int cmdShow) {
  BOOL result = 0;
  // Runs on the window's thread. The result is nonzero when the window was visible before the
  // call, and 0 for an unknown handle.
  if (!OnWindowThread(hwnd, [&] { result = ShowWindowHere(hwnd, cmdShow); })) return 0;
  return result;
}

BOOL IsWindowVisible(HWND hwnd) {
  plat::MutexLock guard(g_windowLock);
  // Checks every ancestor up to the top-level, not only the window's own flag.
  return VisibleChainLocked(hwnd) ? 1 : 0;
}

BOOL IsIconic(HWND hwnd) {
  plat::MutexLock guard(g_windowLock);
  Window* w = FindLocked(hwnd);
  return w != nullptr && (w->style & WS_MINIMIZE) != 0 ? 1 : 0;
}

BOOL IsZoomed(HWND hwnd) {
  plat::MutexLock guard(g_windowLock);
  Window* w = FindLocked(hwnd);
  // A window that is maximised and also minimised reports not zoomed.
  return w != nullptr && (w->style & WS_MAXIMIZE) != 0 && (w->style & WS_MINIMIZE) == 0 ? 1 : 0;
}

// Returns whether the window was disabled before the call. Asking for the state it already has
// sends nothing. Disabling takes the focus and capture away before WM_ENABLE is sent.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  BOOL wasDisabled = 0;
  OnWindowThread(hwnd, [&] {
    bool changed = false;
    {
      plat::MutexLock guard(g_windowLock);
      Window* w = FindLocked(hwnd);
      if (w == nullptr) return;
      wasDisabled = (w->style & WS_DISABLED) != 0 ? 1 : 0;
      if (static_cast<bool>(wasDisabled) == !enable) return;
      if (enable) {
        w->style &= ~WS_DISABLED;
      } else {
        w->style |= WS_DISABLED;
      }
      changed = true;
    }
    if (!changed) return;
    if (!enable) {
      // A disabled window loses the focus and the capture.
      DropFocusInside(hwnd);
      if (GetCapture() == hwnd) ReleaseCapture();
    }
    CallProc(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
  });
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  plat::MutexLock guard(g_windowLock);
  Window* w = FindLocked(hwnd);
  // Reads only the window's own flag; a disabled ancestor is not considered here.
  return w != nullptr && (w->style & WS_DISABLED) == 0 ? 1 : 0;
}

HWND GetParent(HWND hwnd) {
  plat::MutexLock guard(g_windowLock);
  Window* w = FindLocked(hwnd);
  if (w == nullptr) return nullptr;
  if (w->style & WS_CHILD) return w->parent;
  // A popup reports its owner, while an owned window without WS_POPUP reports null.
  if (w->style & WS_POPUP) return w->owner;
  return nullptr;
}

HWND GetWindow(HWND hwnd, UINT relation) {
  auto& s = State();
  plat::MutexLock guard(g_windowLock);
  if (hwnd == DesktopHandle()) {
    // The desktop's first child is the frontmost top-level window; it has no other relations.
    if (relation == GW_CHILD) return s.topLevels.empty() ? nullptr : s.topLevels.front();
    return nullptr;
  }
  Window* w = FindLocked(hwnd);
  if (w == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (relation == GW_OWNER) return (w->style & WS_CHILD) ? nullptr : w->owner;
  if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  // Returns the frontmost top-level that hwnd owns and that is both visible and enabled.
  if (relation == GW_ENABLEDPOPUP) {
    for (HWND t : s.topLevels) {
      Window* tw = FindLocked(t);
      if (tw != nullptr && tw->owner == hwnd && (tw->style & WS_VISIBLE) && !(tw->style & WS_DISABLED)) return t;
    }
    return nullptr;
  }
  // Sibling relations follow the z-order list, front-first, so GW_HWNDNEXT moves toward the back.
  std::vector<HWND>* sib = SiblingsLocked(*w);
  if (sib == nullptr || sib->empty()) return nullptr;
  auto it = std::find(sib->begin(), sib->end(), hwnd);
  switch (relation) {
    case GW_HWNDFIRST: return sib->front();
    case GW_HWNDLAST: return sib->back();
    case GW_HWNDNEXT: return (it == sib->end() || it + 1 == sib->end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV: return (it == sib->end() || it == sib->begin()) ? nullptr : *(it - 1);
    default: return nullptr;
  }
}

HWND GetDesktopWindow() { return DesktopHandle(); }

HWND GetTopWindow(HWND parent) { return GetWindow(parent == nullptr ? DesktopHandle() : parent, GW_CHILD); }

HWND GetAncestor(HWND hwnd, UINT flags) {
  plat::MutexLock guard(g_windowLock);
  Window* w = FindLocked(hwnd);
  if (w == nullptr) return nullptr;
  switch (flags) {
    // A top-level window's parent is the desktop. GA_ROOTOWNER starts from the root and follows
    // owner links for as long as the owner still exists.
    case GA_PARENT: return (w->style & WS_CHILD) ? w->parent : DesktopHandle();
    case GA_ROOT: return RootLocked(hwnd);
    case GA_ROOTOWNER: {
      Window* r = FindLocked(RootLocked(hwnd));
      while (r != nullptr && r->owner != nullptr && FindLocked(r->owner) != nullptr) r = FindLocked(r->owner);
      return r != nullptr ? r->handle : nullptr;
    }
    default: return nullptr;
  }
}

BOOL IsChild(HWND parent, HWND hwnd) {
  plat::MutexLock guard(g_windowLock);
  // Any ancestor reached through child links counts, not only the direct parent. The walk stops at
  // the first top-level window, so an owner never counts.
  for (Window* w = FindLocked(hwnd); w != nullptr && (w->style & WS_CHILD); w = FindLocked(w->parent)) {
    if (w->parent == parent) return 1;
  }
  return 0;
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId) {
  plat::MutexLock guard(g_windowLock);
  Window* w = FindLocked(hwnd);
  // Every existing window reports process id 1; an unknown handle reports 0 for both the process
  // and the thread.
  if (processId != nullptr) *processId = w != nullptr ? 1 : 0;
  return w != nullptr ? w->thread : 0;
}

BOOL SetWindowTextW(HWND hwnd, const wchar_t* text) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // The text goes through the window's procedure, so subclass procedures see WM_SETTEXT;
  // DefWindowProcW stores it and notifies the backend.
  return SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0 ? 1 : 0;
}

std::wstring GetWindowTextString(HWND hwnd) {
  DWORD thread = 0;
  if (!OnOwnThread(hwnd, &thread)) return L"";
  if (thread == ThisThread()) {
    // On the owning thread the procedure is asked for the length and then the text, into a buffer
    // one larger for the terminator. The count it returns is clamped to [0,len], so an answer of 7
    // for a length of 5 keeps 5 characters.
    const auto len = static_cast<int>(CallProc(hwnd, WM_GETTEXTLENGTH, 0, 0));
    std::wstring out(static_cast<std::size_t>(std::max(len, 0)) + 1, L'\0');
    const auto got = static_cast<int>(
        CallProc(hwnd, WM_GETTEXT, static_cast<WPARAM>(out.size()), reinterpret_cast<LPARAM>(out.data())));
    out.resize(static_cast<std::size_t>(std::clamp(got, 0, len)));
    return out;
  }
  // Another thread reads the stored text without waiting for the window's thread.
  plat::MutexLock guard(g_windowLock);
  Window* w = FindLocked(hwnd);
  return w != nullptr ? w->title : L"";
}

// Copies at most maxCount-1 characters and always terminates; a null buffer or a count of zero or
// less returns 0 and writes nothing.
int GetWindowTextW(HWND hwnd, wchar_t* buffer, int maxCount) {
  if (buffer == nullptr || maxCount <= 0) return 0;
  const std::wstring text = GetWindowTextString(hwnd);
  const int n = std::min<int>(static_cast<int>(text.size()), maxCount - 1);
  std::wmemcpy(buffer, text.data(), static_cast<std::size_t>(n));
  buffer[n] = 0;
  return n;
}

int GetWindowTextLengthW(HWND hwnd) { return static_cast<int>(GetWindowTextString(hwnd).size()); }

BOOL SetPropW(HWND hwnd, const wchar_t* name, HANDLE data) {
  if (name == nullptr) return 0;
  plat::MutexLock guard(g_windowLock);
  Window* w = FindLocked(hwnd);
  if (w == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // Property names are folded, so names differing only in case share one slot. Setting an existing
  // name replaces its value and keeps the list's order.
  const std::wstring key = Fold(name);
  for (auto& p : w->props) {
    if (p.first == key) {
      p.second = data;
      return 1;
    }
  }
  w->props.emplace_back(key, data);
  return 1;
}

HANDLE GetPropW(HWND hwnd, const wchar_t* name) {
  if (name == nullptr) return nullptr;
  plat::MutexLock guard(g_windowLock);
  Window* w = FindLocked(hwnd);
  if (w == nullptr) return nullptr;
  // Lookup is a linear search of the window's property list; an unknown window or name gives null.
  const std::wstring key = Fold(name);
  for (auto& p : w->props) {
    if (p.first == key) return p.second;
  }
  return nullptr;
}

HANDLE RemovePropW(HWND hwnd, const wchar_t* name) {
  if (name == nullptr) return nullptr;
  plat::MutexLock guard(g_windowLock);
  Window* w = FindLocked(hwnd);
  if (w == nullptr) return nullptr;
  const std::wstring key = Fold(name);
  // Returns the removed value, or null when the name was not set.
  for (auto it = w->props.begin(); it != w->props.end(); ++it) {
    if (it->first == key) {
      HANDLE data = it->second;
      w->props.erase(it);
      return data;
    }
  }
  return nullptr;
}

// Only top-level windows are searched, front to back, and windows being destroyed are skipped. A
// null argument matches anything; the class compares folded, the title exactly and
// case-sensitively.
HWND FindWindowW(const wchar_t* className, const wchar_t* windowName) {
  auto& s = State();
  plat::MutexLock guard(g_windowLock);
  const std::wstring cls = Fold(className);
  for (HWND t : s.topLevels) {
    Window* w = FindLocked(t);
    if (w == nullptr || w->destroying) continue;
    if (className != nullptr && Fold(w->cls->name.c_str()) != cls) continue;
    if (windowName != nullptr && w->title != windowName) continue;
    return t;
  }
  return nullptr;
}

HWND FindWindowA(const char* className, const char* windowName) {
  // Both arguments are converted from UTF-8, and a null argument stays null so it still matches
  // anything.
  std::wstring cls = className != nullptr ? FromUtf8(className) : L"";
  std::wstring title = windowName != nullptr ? FromUtf8(windowName) : L"";
  return FindWindowW(className != nullptr ? cls.c_str() : nullptr, windowName != nullptr ? title.c_str() : nullptr);
}

LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    // Lets creation go on when a procedure passes WM_NCCREATE along.
    case WM_NCCREATE: return 1;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    // An unhandled WM_PAINT still runs BeginPaint and EndPaint, drawing nothing.
    case WM_PAINT: {
      PAINTSTRUCT ps;
      if (BeginPaint(hwnd, &ps) != nullptr) EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return 0;
    // The title is stored under the lock, and the backend is told after the lock is released.
    case WM_SETTEXT: {
      {
        plat::MutexLock guard(g_windowLock);
        Window* w = FindLocked(hwnd);
        if (w == nullptr) return 0;
        const auto* text = reinterpret_cast<const wchar_t*>(lParam);
        w->title = text != nullptr ? text : L"";
      }
      if (WindowBackend* backend = CurrentBackend()) backend->WindowTitleChanged(hwnd);
      return 1;
    }
    // wParam is the buffer size including the terminator. The return is the number of characters
    // copied; for example, a title of 10 characters with wParam 4 gives 3.
    case WM_GETTEXT: {
      auto* out = reinterpret_cast<wchar_t*>(lParam);
      if (out == nullptr || wParam == 0) return 0;
      plat::MutexLock guard(g_windowLock);
      Window* w = FindLocked(hwnd);
      if (w == nullptr) return 0;
      const std::size_t n = std::min(w->title.size(), static_cast<std::size_t>(wParam) - 1);
      std::wmemcpy(out, w->title.data(), n);
      out[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: {
      plat::MutexLock guard(g_windowLock);
      Window* w = FindLocked(hwnd);
      return w != nullptr ? static_cast<LRESULT>(w->title.size()) : 0;
    }
    // There is no non-client area, so any point inside the window rect is HTCLIENT. A caption drag
    // needs a procedure that answers HTCAPTION itself.
    case WM_NCHITTEST: {
      RECT r;
      if (!GetWindowRect(hwnd, &r)) return HTNOWHERE;
      return PtInRect(&r, MakePoint(lParam)) ? HTCLIENT : HTNOWHERE;
    }
    // A child first lets its parent decide; a nonzero answer from the parent ends it. Otherwise
    // the class cursor is set only over the client area.
    case WM_SETCURSOR: {
      HWND parent = nullptr;
      HCURSOR cursor = nullptr;
      {
        plat::MutexLock guard(g_windowLock);
        Window* w = FindLocked(hwnd);
        if (w == nullptr) return 0;
        if (w->style & WS_CHILD) parent = w->parent;
        cursor = w->cls->cursor;
      }
      if (parent != nullptr && SendMessageW(parent, WM_SETCURSOR, wParam, lParam) != 0) return 1;
      if (LOWORD(static_cast<std::uintptr_t>(lParam)) == HTCLIENT && cursor != nullptr) {
        SetCursor(cursor);
        return 1;
      }
      return 0;
    }
    // The parent's nonzero answer wins. Otherwise WS_EX_NOACTIVATE decides between MA_NOACTIVATE
    // and MA_ACTIVATE.
    case WM_MOUSEACTIVATE: {
      HWND parent = nullptr;
      DWORD ex = 0;
      {
        plat::MutexLock guard(g_windowLock);
        Window* w = FindLocked(hwnd);
        if (w == nullptr) return MA_NOACTIVATE;
        if (w->style & WS_CHILD) parent = w->parent;
        ex = w->exStyle;
      }
      if (parent != nullptr) {
        LRESULT r = SendMessageW(parent, WM_MOUSEACTIVATE, wParam, lParam);
        if (r != 0) return r;
      }
      return (ex & WS_EX_NOACTIVATE) ? MA_NOACTIVATE : MA_ACTIVATE;
    }
    case WM_ACTIVATE:
      // Activation gives the window the keyboard focus unless it is minimised.
      if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(hwnd)) SetFocus(hwnd);
      return 0;
    case WM_NCACTIVATE: return 1;
    // Wheel messages go up the parent chain, one SendMessageW at a time, and stop at the top-level
    // window with 0.
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: {
      HWND parent = nullptr;
      {
        plat::MutexLock guard(g_windowLock);
        Window* w = FindLocked(hwnd);
        if (w != nullptr && (w->style & WS_CHILD)) parent = w->parent;
      }
      return parent != nullptr ? SendMessageW(parent, msg, wParam, lParam) : 0;
    }
    // WM_MOVE and WM_SIZE are built from the stored rect, so they report the position and size
    // actually reached.
    case WM_WINDOWPOSCHANGED: {
      const auto* wp = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (wp == nullptr) return 0;
      RECT r;
      {
        plat::MutexLock guard(g_windowLock);
        Window* w = FindLocked(hwnd);
        if (w == nullptr) return 0;
        r = w->rect;
      }
      if (!(wp->flags & SWP_NOMOVE)) CallProc(hwnd, WM_MOVE, 0, MAKELPARAM(r.left, r.top));
      if (!(wp->flags & SWP_NOSIZE)) {
        const WPARAM kind = IsZoomed(hwnd) ? SIZE_MAXIMIZED : SIZE_RESTORED;
        CallProc(hwnd, WM_SIZE, kind, MAKELPARAM(RectWidth(r), RectHeight(r)));
      }
      return 0;
    }
    case WM_SYSCOMMAND:
      // The low four bits of the command are masked off before it is matched.
      switch (wParam & 0xFFF0) {
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); return 0;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
        case SC_CLOSE: SendMessageW(hwnd, WM_CLOSE, 0, 0); return 0;
        // SC_MOVE starts the same move loop as a mouse press on the caption.
        case SC_MOVE: CallProc(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, lParam); return 0;
        default: return 0;
      }
    case WM_NCLBUTTONDOWN:
      if (wParam == static_cast<WPARAM>(HTCAPTION)) BeginMoveLoop(hwnd);
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+F4 is detected from the high bit of the Alt key state. It posts SC_CLOSE to the root
      // window, which leads to WM_CLOSE and, by default, DestroyWindow.
      if (wParam == VK_F4 && (GetKeyState(VK_MENU) & 0x8000)) {
        HWND root = GetAncestor(hwnd, GA_ROOT);
        PostMessageW(root, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    default: return 0;
  }
}

}  // namespace plat
