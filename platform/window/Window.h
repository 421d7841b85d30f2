// Windows of the program: window classes with their window procedure, creation and
// destruction, subclassing and user data, geometry, showing, enabling, z-order, owner and
// parent, text, properties and lookup.  Handles are opaque numbers: a handle of a destroyed
// window stays invalid for the rest of the process and every call on it fails (0, FALSE or
// nothing).
//
// Every top-level window is borderless (there is no non-client frame): its client area is its
// whole window rectangle.  Child windows (WS_CHILD) are placed in their parent's client
// coordinates.  Each window belongs to the thread that created it; calls that change a
// window from another thread run on the window's thread (the caller waits, as SendMessage).
#pragma once

#include <cstdint>
#include <string>

#include "platform/Types.h"
#include "platform/window/Geometry.h"
#include "platform/window/LastError.h"
#include "platform/window/Messages.h"
#include "platform/window/ShowCommand.h"
#include "platform/window/WindowStyles.h"

namespace plat {

using LONG = std::int32_t;
using LONG_PTR = std::intptr_t;
using ATOM = WORD;
using HANDLE = void*;
using LPVOID = void*;

struct MenuHandle;
using HMENU = MenuHandle*;
struct IconHandle;
using HICON = IconHandle*;
struct CursorHandle;
using HCURSOR = CursorHandle*;
struct BrushHandle;
using HBRUSH = BrushHandle*;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

struct WNDCLASSEXW {
  UINT cbSize = sizeof(WNDCLASSEXW);
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = nullptr;
  HICON hIcon = nullptr;
  HCURSOR hCursor = nullptr;
  HBRUSH hbrBackground = nullptr;
  const wchar_t* lpszMenuName = nullptr;
  const wchar_t* lpszClassName = nullptr;
  HICON hIconSm = nullptr;
};

struct WNDCLASSW {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = nullptr;
  HICON hIcon = nullptr;
  HCURSOR hCursor = nullptr;
  HBRUSH hbrBackground = nullptr;
  const wchar_t* lpszMenuName = nullptr;
  const wchar_t* lpszClassName = nullptr;
};

struct CREATESTRUCTW {
  LPVOID lpCreateParams = nullptr;
  HINSTANCE hInstance = nullptr;
  HMENU hMenu = nullptr;
  HWND hwndParent = nullptr;
  int cy = 0;
  int cx = 0;
  int y = 0;
  int x = 0;
  LONG style = 0;
  const wchar_t* lpszName = nullptr;
  const wchar_t* lpszClass = nullptr;
  DWORD dwExStyle = 0;
};

// Window classes.  Class names are compared without regard to case and are unique in the
// process (the module instance is recorded, not part of the key).  Registering a name twice
// fails with ERROR_CLASS_ALREADY_EXISTS.
ATOM RegisterClassExW(const WNDCLASSEXW* cls);
ATOM RegisterClassW(const WNDCLASSW* cls);
BOOL UnregisterClassW(const wchar_t* className, HINSTANCE instance);
BOOL GetClassInfoExW(HINSTANCE instance, const wchar_t* className, WNDCLASSEXW* out);
int GetClassNameW(HWND hwnd, wchar_t* buffer, int maxCount);
inline ATOM RegisterClassEx(const WNDCLASSEXW* cls) { return RegisterClassExW(cls); }
inline ATOM RegisterClass(const WNDCLASSW* cls) { return RegisterClassW(cls); }
inline BOOL GetClassInfoEx(HINSTANCE i, const wchar_t* n, WNDCLASSEXW* o) { return GetClassInfoExW(i, n, o); }

// Creation sends WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE (a result of -1
// destroys the window and returns null), then WM_SHOWWINDOW, WM_SIZE and WM_MOVE when the
// style has WS_VISIBLE.  For a WS_CHILD window hwndParent is the parent; otherwise it is the
// owner (its top-level ancestor).  CW_USEDEFAULT places the window at (0, 0) and gives it
// 640 x 480.
HWND CreateWindowExW(DWORD exStyle, const wchar_t* className, const wchar_t* windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
inline HWND CreateWindowEx(DWORD exStyle, const wchar_t* className, const wchar_t* windowName, DWORD style, int x,
                           int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  return CreateWindowExW(exStyle, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}
// Destroys the window, its owned windows (first) and its children: WM_DESTROY goes to the
// window and then to its children, WM_NCDESTROY to the children and then to the window.
// Only the window's own thread may destroy it (ERROR_ACCESS_DENIED otherwise).
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index);
// Returns the previous value (0 and ERROR_INVALID_WINDOW_HANDLE for a bad handle).
LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value);
inline LONG_PTR GetWindowLongPtr(HWND h, int i) { return GetWindowLongPtrW(h, i); }
inline LONG_PTR SetWindowLongPtr(HWND h, int i, LONG_PTR v) { return SetWindowLongPtrW(h, i, v); }
inline LONG GetWindowLongW(HWND h, int i) { return static_cast<LONG>(GetWindowLongPtrW(h, i)); }
inline LONG SetWindowLongW(HWND h, int i, LONG v) { return static_cast<LONG>(SetWindowLongPtrW(h, i, v)); }
inline LONG GetWindowLong(HWND h, int i) { return GetWindowLongW(h, i); }
inline LONG SetWindowLong(HWND h, int i, LONG v) { return SetWindowLongW(h, i, v); }

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
inline LRESULT CallWindowProc(WNDPROC p, HWND h, UINT m, WPARAM w, LPARAM l) { return CallWindowProcW(p, h, m, w, l); }
inline LRESULT DefWindowProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }

// Geometry.  GetWindowRect is in screen coordinates; GetClientRect is (0, 0, width, height),
// empty while the window is minimised.
BOOL GetWindowRect(HWND hwnd, RECT* rect);
BOOL GetClientRect(HWND hwnd, RECT* rect);
// Sends WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED (whose default sends WM_MOVE and WM_SIZE)
// only when something changes.  Activates the window unless SWP_NOACTIVATE.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL ClientToScreen(HWND hwnd, POINT* pt);
BOOL ScreenToClient(HWND hwnd, POINT* pt);
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
// The deepest visible window under a screen point (minimised windows, WS_EX_TRANSPARENT
// windows and fully transparent pixels of layered windows are passed through).
HWND WindowFromPoint(POINT screenPt);
HWND ChildWindowFromPoint(HWND parent, POINT clientPt);

// Showing.  Returns nonzero when the window was visible before.
BOOL ShowWindow(HWND hwnd, int cmdShow);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
// Returns nonzero when the window was disabled before.  A disabled window (or a window inside
// a disabled one) gets no mouse or keyboard input.
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);

// Relations.  GetParent: the parent of a child window, the owner of a WS_POPUP window, else
// null.  The desktop window's GW_CHILD is the topmost top-level window of the program; the
// rest follow with GW_HWNDNEXT in z-order.
HWND GetParent(HWND hwnd);
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetDesktopWindow();
HWND GetTopWindow(HWND parent);
constexpr UINT GA_PARENT = 1;
constexpr UINT GA_ROOT = 2;
constexpr UINT GA_ROOTOWNER = 3;
HWND GetAncestor(HWND hwnd, UINT flags);
BOOL IsChild(HWND parent, HWND hwnd);
// The identifier of the thread that owns the window (0 for a bad handle); *processId gets 1.
DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId);

// Text: SetWindowTextW sends WM_SETTEXT, whose default stores it.  GetWindowTextW copies at
// most maxCount - 1 characters and a terminating 0, and returns the number copied.
BOOL SetWindowTextW(HWND hwnd, const wchar_t* text);
int GetWindowTextW(HWND hwnd, wchar_t* buffer, int maxCount);
int GetWindowTextLengthW(HWND hwnd);
inline BOOL SetWindowText(HWND h, const wchar_t* t) { return SetWindowTextW(h, t); }
inline int GetWindowText(HWND h, wchar_t* b, int n) { return GetWindowTextW(h, b, n); }
inline int GetWindowTextLength(HWND h) { return GetWindowTextLengthW(h); }
// The whole text (empty for a bad handle).
std::wstring GetWindowTextString(HWND hwnd);

// Properties: names compared without regard to case.  Safe from any thread.
BOOL SetPropW(HWND hwnd, const wchar_t* name, HANDLE data);
HANDLE GetPropW(HWND hwnd, const wchar_t* name);
HANDLE RemovePropW(HWND hwnd, const wchar_t* name);
inline BOOL SetProp(HWND h, const wchar_t* n, HANDLE d) { return SetPropW(h, n, d); }
inline HANDLE GetProp(HWND h, const wchar_t* n) { return GetPropW(h, n); }
inline HANDLE RemoveProp(HWND h, const wchar_t* n) { return RemovePropW(h, n); }

// The first top-level window of the program, in z-order, whose class name (without regard to
// case) and title (exactly) match; a null argument matches every window.  Safe from any thread.
HWND FindWindowW(const wchar_t* className, const wchar_t* windowName);
HWND FindWindowA(const char* className, const char* windowName);  // UTF-8
inline HWND FindWindow(const wchar_t* c, const wchar_t* n) { return FindWindowW(c, n); }

}  // namespace plat
