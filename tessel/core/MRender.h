// Drawing functions shared by every control: image loading, nine-grid stretching, solid and
// gradient fills, rounded rectangles, text, alignment and fading transitions.  All static; each
// tolerates a null image, DC or text by drawing nothing.
#pragma once

#include "platform/gfx/Gdi.h"
#include "platform/gfx/Gdiplus.h"
#include "platform/window/Window.h"
#include "tessel/core/CPoint.h"
#include "tessel/core/CRect.h"

namespace Tessel {

using gfx::ARGB;
using gfx::HBITMAP;
using gfx::HDC;
using gfx::HFONT;
using plat::COLORREF;
using plat::CString;
using plat::DWORD;
using plat::HICON;
using plat::HINSTANCE;

class MRender {
 public:
  MRender() = delete;

  // Images the caller owns; null when the file cannot be loaded.
  static gfx::Image* LoadImageFromFile(const CString& path);
  // The file's first frame at width × height (0, 0 = its own size).
  static gfx::Image* LoadImageFromFileEx(const CString& path, int width, int height);
  // The image resource (id, type) of a module (see MResource); null when absent.
  static gfx::Image* LoadImageFromIDResource(unsigned id, const CString& type, HINSTANCE module);
  // The icon of a picture file (ICO, PNG ...); null when it cannot be read.  DestroyIcon frees it.
  static HICON LoadIconFromFile(const CString& path);

  // Nine-grid: the source rectangle's corners (corner × corner) unscaled, its edges stretched
  // along the destination's edges, its centre stretched both ways.
  static void DrawImageFrame(gfx::Graphics& g, gfx::Image* image, const CRect& dest, int srcX, int srcY, int srcW,
                             int srcH, int corner);
  // The same with four margins.
  static void DrawImageFrameMID(gfx::Graphics& g, gfx::Image* image, const CRect& dest, int srcX, int srcY, int srcW,
                                int srcH, int left, int top, int right, int bottom);

  // A 32-bit ARGB DIB section and its pixels (rows top-down on this platform: row y at
  // *bits + y * width * 4).
  static HBITMAP CreateARGB32Bitmap(HDC dc, int width, int height, unsigned char** bits);

  // Opaque fills with a COLORREF.
  static void FillSolidRect(HDC& dc, const plat::RECT* rect, COLORREF color);
  static void FillSolidRect(HDC& dc, int x, int y, int width, int height, COLORREF color);
  // A solid ARGB fill (blended); nothing when the alpha byte is 0.
  static void DrawColor(HDC dc, const plat::RECT& rect, ARGB color);
  // A two-colour gradient (top to bottom when vertical, else left to right); nothing when the
  // mean alpha is 0; blended with the mean alpha when it is below 255.
  static void DrawGradient(HDC dc, const plat::RECT& rect, ARGB from, ARGB to, bool vertical, int steps);

  // A rounded rectangle of four 90° arcs: filled; filled and outlined; filled and outlined
  // when outline is true.
  static void DrawRoundRectange(gfx::Graphics& g, int x, int y, int width, int height, int radius, gfx::Color fill);
  static void DrawRoundRectange(gfx::Graphics& g, int x, int y, int width, int height, int radius, gfx::Color fill,
                                float penWidth, gfx::Color pen);
  static void DrawRoundRectange(gfx::Graphics& g, int x, int y, int width, int height, int radius, gfx::Color fill,
                                float penWidth, gfx::Color pen, bool outline);
  // The rounded-rectangle path itself.
  static void AddRoundRectPath(gfx::GraphicsPath& path, float x, float y, float width, float height, float radius);

  // Transparent GDI text in the rect with the font and DT_* format; returns DrawTextW's result
  // (0 for a null text).
  static int DrawTextW(HDC dc, CRect& rect, const wchar_t* text, COLORREF color, HFONT font, unsigned format);

  // The size a text takes with the font and format (no layout limit).
  static gfx::Size GetTextBounds(const gfx::Font& font, const gfx::StringFormat& format, const CString& text);
  static gfx::Size GetTextBounds(const gfx::Font& font, const CString& text);
  // Within a layout width (0 = no limit).
  static gfx::SizeF GetTextBounds(const gfx::Font& font, const gfx::StringFormat& format, const CString& text,
                                  float layoutWidth);

  // Where content of contentW × contentH goes in a box of width × height: hAlign 1 centre, 2
  // right, else left; vAlign 4 centre, 8 bottom, else top.
  static CPoint GetOriginPoint(int width, int height, int contentW, int contentH, unsigned hAlign, unsigned vAlign);
  // In a rectangle: its origin added, and 2 pixels to y.
  static CPoint GetOriginPoint(const CRect& rect, int contentW, int contentH, unsigned hAlign, unsigned vAlign);

  // Copies src (srcRect) to dst (dstRect) line by line with a constant alpha that changes
  // linearly from `from` % to `to` % across the lines (rows for the vertical form, columns for
  // the horizontal one).  Returns the last alpha.
  static int DrawVerticalTransition(HDC& dst, HDC& src, const CRect& dstRect, const CRect& srcRect, int from, int to);
  static int DrawHorizontalTransition(HDC& dst, HDC& src, const CRect& dstRect, const CRect& srcRect, int from, int to);
  // A radial fade of the square of side `size` at the bottom-right corner of rect: src over dst
  // with an alpha that falls from opaque at the square's top-left to transparent at the corner;
  // colour fills what src leaves transparent.
  static void DrawRightBottomTransition(HDC& dst, HDC& src, CRect rect, int size, COLORREF color);

  // A colour whose low 24 bits are 0 becomes 1 (pure black is a layered window's key).
  static void CheckAlphaColor(DWORD& color);

  static HDC CreateCompatibleDC(HDC dc);
  static HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
  static int BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                    DWORD rop = gfx::SRCCOPY);
  // The bitmap as a PNG file; false when it cannot be written.
  static bool SaveBitmapToFile(HBITMAP bitmap, const CString& path);
};

}  // namespace Tessel
