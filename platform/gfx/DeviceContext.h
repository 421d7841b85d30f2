// The device context of the drawing layer (HDC in the toolkit's signatures).  A DC draws into a
// Surface: a window's backing surface (the window layer creates those DCs for painting) or the
// bitmap selected into a memory DC.  It carries the GDI state the toolkit uses: the selected
// bitmap and font, text colour, background colour and mode, stretch mode, viewport origin and a
// clip rectangle, with SaveDC/RestoreDC.
//
// Pixels written by the GDI calls are opaque (alpha 255) where they cover a pixel completely;
// anti-aliased text edges are blended.  So text drawn with GDI into a transparent layered
// surface is visible without an alpha fix-up.
#pragma once

#include "platform/gfx/GdiTypes.h"
#include "platform/gfx/Surface.h"

namespace gfx {

struct DeviceContext;
using HDC = DeviceContext*;

// A DC that draws into target, with (originX, originY) of the DC at that point of the surface.
// The surface must outlive the DC.
HDC CreateSurfaceDC(Surface* target, int originX = 0, int originY = 0);
void DeleteSurfaceDC(HDC dc);
// The surface the DC draws into now, or null.
Surface* GetDCSurface(HDC dc);

// A memory DC.  It draws nowhere until a bitmap is selected into it; the argument (which may be
// null) is not needed: every bitmap is 32-bit ARGB.
HDC CreateCompatibleDC(HDC dc);
// Deletes any DC (a memory DC or one made by CreateSurfaceDC); its selected objects are freed for
// deletion.  FALSE for null.
BOOL DeleteDC(HDC dc);

// Selecting returns the previously selected object of that kind (null when there was none, or
// on failure).  A bitmap can be selected into one memory DC at a time; selecting one into a DC
// made by CreateSurfaceDC fails.  Selecting null deselects.
HBITMAP SelectObject(HDC dc, HBITMAP bitmap);
HFONT SelectObject(HDC dc, HFONT font);
HBITMAP GetCurrentBitmap(HDC dc);
HFONT GetCurrentFont(HDC dc);

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
COLORREF SetTextColor(HDC dc, COLORREF color);  // previous colour, CLR_INVALID on failure
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);  // TRANSPARENT or OPAQUE; previous mode, 0 on failure
int GetBkMode(HDC dc);
int SetStretchBltMode(HDC dc, int mode);  // previous mode, 0 on failure
int GetStretchBltMode(HDC dc);

// The viewport origin: logical (0, 0) lies at that point of the DC (on top of the origin the
// DC was created with).
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous);
BOOL GetViewportOrgEx(HDC dc, POINT* origin);
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* previous);

// Clipping, with rectangles only.  The results are region kinds.
constexpr int RGN_ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
// Narrows the clip to the logical rectangle.
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
// Sets the clip to the region's rectangle (logical at the time of the call); null removes it.
int SelectClipRgn(HDC dc, HRGN region);
// The clip rectangle in logical coordinates (the surface's bounds without a clip).
int GetClipBox(HDC dc, RECT* rect);

// Saves colours, modes, font, viewport and clip (not the bitmap).  Returns the new level (1 for
// the first), 0 on failure.  RestoreDC(dc, n) goes back to level n; a negative n is relative
// (-1 = the last save).
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int level);

}  // namespace gfx
