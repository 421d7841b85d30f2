// Layered windows: a window with WS_EX_LAYERED whose content is handed over whole with
// UpdateLayeredWindow (per-pixel alpha) or shown with a constant alpha or colour key
// (SetLayeredWindowAttributes).  Pixels with alpha 0 of an UpdateLayeredWindow content let the
// mouse through to what lies below.
#pragma once

#include "platform/Types.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/window/Geometry.h"
#include "platform/window/Messages.h"

namespace plat {

struct BLENDFUNCTION {
  BYTE BlendOp = 0;
  BYTE BlendFlags = 0;
  BYTE SourceConstantAlpha = 255;
  BYTE AlphaFormat = 0;
};

constexpr BYTE AC_SRC_OVER = 0x00;
constexpr BYTE AC_SRC_ALPHA = 0x01;
constexpr DWORD ULW_COLORKEY = 0x00000001;
constexpr DWORD ULW_ALPHA = 0x00000002;
constexpr DWORD ULW_OPAQUE = 0x00000004;
constexpr DWORD LWA_COLORKEY = 0x00000001;
constexpr DWORD LWA_ALPHA = 0x00000002;

// Moves and sizes the window to dstPoint / size when given, and makes the source DC's
// surface, from srcPoint on (surface coordinates), the window's content: with ULW_ALPHA and
// AC_SRC_ALPHA its per-pixel alpha scaled by the constant alpha; with ULW_ALPHA alone the
// pixels count as opaque; with ULW_COLORKEY pixels of colour key (COLORREF) become transparent;
// ULW_OPAQUE copies as opaque.  FALSE without WS_EX_LAYERED or without a source surface.
BOOL UpdateLayeredWindow(HWND hwnd, gfx::HDC dstDC, const POINT* dstPoint, const SIZE* size, gfx::HDC srcDC,
                         const POINT* srcPoint, COLORREF key, const BLENDFUNCTION* blend, DWORD flags);
// Constant alpha (LWA_ALPHA) and colour key (LWA_COLORKEY) of a layered window.
BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags);
BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags);

// True when the backend shows the per-pixel alpha of layered windows on the screen (the
// toolkit leaves out its shadow windows when it is false).
bool LayeredWindowsHavePerPixelAlpha();

}  // namespace plat
