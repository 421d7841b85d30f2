// GDI objects: bitmaps, fonts, solid brushes and rectangular regions.  Every bitmap is 32-bit
// premultiplied ARGB (the layout of gfx::Surface), top-down.
#pragma once

#include <cstddef>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/GdiTypes.h"

namespace gfx {

// A width × height bitmap cleared to transparent black; null for a size of 0 or less.  The DC
// argument may be null.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);

// A 32-bit DIB section (biSize 40, biPlanes 1, biBitCount 32, BI_RGB) and a pointer to its pixels
// in *bits (premultiplied ARGB, one uint32 per pixel, width * 4 bytes per row).  The rows are
// always top-down, whatever the sign of biHeight (whose magnitude gives the height): code that
// walks the pixels takes row y at bits + y * width * 4.  Null (and *bits null) for another
// format or a size of 0.  The section and offset arguments are not used.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, void* section, DWORD offset);

// The pixels of a bitmap as a Surface (for SavePng, tests and the window layer); null for null.
Surface* GetBitmapSurface(HBITMAP bitmap);

// GetObject: fills a BITMAP (size, bmBitsPixel 32, bmBits the pixels) or a LOGFONTW.  Returns
// the bytes written, 0 when the buffer is too small or the handle null; a null buffer asks for
// the size.
int GetObjectW(HBITMAP bitmap, int size, void* buffer);
int GetObjectW(HFONT font, int size, void* buffer);
inline int GetObject(HBITMAP bitmap, int size, void* buffer) { return GetObjectW(bitmap, size, buffer); }
inline int GetObject(HFONT font, int size, void* buffer) { return GetObjectW(font, size, buffer); }

// FALSE for null, for a stock object (which stays) and for an object still selected into a DC.
BOOL DeleteObject(HBITMAP bitmap);
BOOL DeleteObject(HFONT font);
BOOL DeleteObject(HBRUSH brush);
BOOL DeleteObject(HRGN region);
inline BOOL DeleteObject(std::nullptr_t) { return 0; }

// Fonts: face name, height (see LOGFONTW), weight, italic, underline, strike-out and quality
// (NONANTIALIASED_QUALITY draws without anti-aliasing) are used; width, escapement, orientation,
// character set and precision are kept but not used.  An empty face gives "Segoe UI".
HFONT CreateFontIndirectW(const LOGFONTW* logFont);
inline HFONT CreateFontIndirect(const LOGFONTW* logFont) { return CreateFontIndirectW(logFont); }
HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, const wchar_t* faceName);
// The stock DEFAULT_GUI_FONT ("Segoe UI", height -12); null for any other index.
HFONT GetStockFont(int index);

HBRUSH CreateSolidBrush(COLORREF color);
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);

}  // namespace gfx
