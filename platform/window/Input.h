// Mouse and keyboard: capture, hover and leave tracking, the cursor position, key states and
// the double-click settings.  Input comes from the backend (SDL events, or the headless
// backend's injection calls) and is routed here: mouse messages go to the capture window or
// the deepest enabled window under the pointer, with client coordinates in lParam and the
// MK_* state in wParam; the wheel goes to the window under the pointer with screen
// coordinates; keys go to the focus window (WM_SYSKEYDOWN while Alt is held, or for F10).
#pragma once

#include "platform/Types.h"
#include "platform/window/Geometry.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"

namespace plat {

// Sends WM_CAPTURECHANGED to the window that loses the capture.  Returns the previous one.
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();

constexpr DWORD TME_HOVER = 0x00000001;
constexpr DWORD TME_LEAVE = 0x00000002;
constexpr DWORD TME_NONCLIENT = 0x00000010;
constexpr DWORD TME_QUERY = 0x40000000;
constexpr DWORD TME_CANCEL = 0x80000000;
constexpr DWORD HOVER_DEFAULT = 0xFFFFFFFF;

struct TRACKMOUSEEVENT {
  DWORD cbSize = sizeof(TRACKMOUSEEVENT);
  DWORD dwFlags = 0;
  HWND hwndTrack = nullptr;
  DWORD dwHoverTime = HOVER_DEFAULT;
};

// TME_LEAVE: one WM_MOUSELEAVE when the pointer leaves the window (at once when it is not over
// it; while the window holds the capture, when the capture ends).  TME_HOVER: one
// WM_MOUSEHOVER (client point in lParam) when the pointer rests within the hover rectangle for
// the hover time.  FALSE for a bad window.
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track);

BOOL GetCursorPos(POINT* pt);
BOOL SetCursorPos(int x, int y);

// High bit (0x8000 as a SHORT) set while the key is down; GetKeyState's low bit is the toggle
// state.  VK_LBUTTON, VK_RBUTTON and VK_MBUTTON report the mouse buttons.
std::int16_t GetKeyState(int vk);
std::int16_t GetAsyncKeyState(int vk);

UINT GetDoubleClickTime();
BOOL SetDoubleClickTime(UINT ms);

}  // namespace plat
