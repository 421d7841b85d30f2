// Painting: the update region of a window (kept as one rectangle, the union of everything
// invalidated), WM_PAINT when the thread's queue is otherwise empty, and device contexts on
// the window's surface.  A window's surface is its client area as a premultiplied ARGB
// buffer; the backend presents it (composed with the window's children) after EndPaint and
// ReleaseDC.
#pragma once

#include "platform/Types.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Surface.h"
#include "platform/window/Geometry.h"
#include "platform/window/Messages.h"

namespace plat {

using gfx::HDC;

struct PAINTSTRUCT {
  HDC hdc = nullptr;
  BOOL fErase = 0;
  RECT rcPaint;
  BOOL fRestore = 0;
  BOOL fIncUpdate = 0;
  BYTE rgbReserved[32] = {};
};

// rect null = the whole client area.  erase asks for WM_ERASEBKGND at BeginPaint.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
// The update rectangle (client coordinates); FALSE when it is empty.
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
// Sends WM_PAINT at once when the window has an update region.
BOOL UpdateWindow(HWND hwnd);

constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_VALIDATE = 0x0008;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
constexpr UINT RDW_UPDATENOW = 0x0100;
constexpr UINT RDW_ERASENOW = 0x0200;
constexpr UINT RDW_FRAME = 0x0400;
BOOL RedrawWindow(HWND hwnd, const RECT* rect, void* region, UINT flags);

// BeginPaint sends WM_ERASEBKGND when an erase was asked for, validates the update region and
// hands out a DC on the window's surface; rcPaint is the update rectangle.  EndPaint releases
// the DC and presents the painted rectangle.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
// A DC on the window's whole client surface; ReleaseDC presents the whole window.
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);

// The window's surface (client size), for the backends and for tests; null for a bad handle.
// Only the window's thread may touch it.
gfx::Surface* GetWindowSurface(HWND hwnd);
// The window's surface with its visible children composed over it (what is on the screen).
gfx::Surface ComposeWindowImage(HWND hwnd);

}  // namespace plat
