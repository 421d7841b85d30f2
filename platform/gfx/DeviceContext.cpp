/*
 * Implements the GDI-style device context. A DeviceContext draws either into the window Surface
 * given at creation or, as a memory DC, into the pixels of whichever bitmap is selected. Font,
 * colours, modes, viewport and clip live in state, which SaveDC pushes onto the saved stack and
 * RestoreDC pops back. Clip rectangles are stored in surface coordinates, converted from logical
 * ones with OffsetX/OffsetY at the moment they are set. Selected bitmaps and fonts carry a
 * selections count that Hold and Release adjust on selection, save, restore and deletion.
 */
#include "platform/gfx/DeviceContext.h"

#include <algorithm>
#include <utility>

#include "platform/gfx/GdiInternal.h"

namespace gfx {

// A non-overlap is normalised to the all-zero rectangle whenever IsEmpty reports it; {0,0,10,10}
// with {5,5,20,20} gives {5,5,10,10}.
RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (IsEmpty(r)) r = RECT{};
  return r;
}

Surface* DeviceContext::Target() {
  // A memory DC with no selected bitmap has nowhere to draw, so it yields null.
  if (memory) return bitmap != nullptr ? &bitmap->pixels : nullptr;
  return window;
}

cairo_surface_t* DeviceContext::CairoTarget() {
  cairo_surface_t* surface = nullptr;
  if (memory) {
    surface = bitmap != nullptr ? bitmap->cairo.get() : nullptr;
  } else if (window != nullptr && !window->Empty()) {
    // The wrapper points at the window's pixel buffer itself, so it is rebuilt whenever that
    // buffer or the size differs from what was wrapped last.
    if (!windowCairo || windowCairoPixels != window->Pixels() || windowCairoWidth != window->Width() ||
        windowCairoHeight != window->Height()) {
      windowCairo = detail::WrapSurface(*window);
      windowCairoPixels = window->Pixels();
      windowCairoWidth = window->Width();
      windowCairoHeight = window->Height();
    }
    surface = windowCairo.get();
  }
  // The flush lets callers write raw pixels right after this call; FillPixels and BitBlt call it
  // only for that.
  if (surface != nullptr) cairo_surface_flush(surface);
  return surface;
}

RECT DeviceContext::Bounds() {
  Surface* target = Target();
  if (target == nullptr) return RECT{};
  RECT bounds{0, 0, target->Width(), target->Height()};
  // Both the target's extent and the clip are in surface coordinates, so they intersect directly.
  return state.clip ? Intersect(bounds, *state.clip) : bounds;
}

detail::CairoPtr DeviceContext::NewCairo() {
  cairo_surface_t* surface = CairoTarget();
  if (surface == nullptr) return nullptr;
  detail::CairoPtr cr(cairo_create(surface));
  // The clip goes on before the translation because it is stored in surface coordinates; reversed,
  // it would be shifted by the offset.
  if (state.clip) {
    const RECT& c = *state.clip;
    cairo_rectangle(cr.get(), c.left, c.top, c.right - c.left, c.bottom - c.top);
    cairo_clip(cr.get());
  }
  cairo_translate(cr.get(), OffsetX(), OffsetY());
  return cr;
}

void MarkDirty(HDC dc) {
  if (dc == nullptr) return;
  // Called after raw pixel writes so Cairo accounts for the changed pixels before it touches the
  // surface again.
  if (cairo_surface_t* surface = dc->CairoTarget()) cairo_surface_mark_dirty(surface);
}

HDC CreateSurfaceDC(Surface* target, int originX, int originY) {
  HDC dc = new DeviceContext;
  dc->window = target;
  dc->device = POINT{originX, originY};
  return dc;
}

void DeleteSurfaceDC(HDC dc) { DeleteDC(dc); }

Surface* GetDCSurface(HDC dc) { return dc != nullptr ? dc->Target() : nullptr; }

HDC CreateCompatibleDC(HDC /*dc*/) {
  HDC dc = new DeviceContext;
  dc->memory = true;
  return dc;
}

namespace {

void Hold(GdiObject* object) {
  // Null objects are ignored, so deselecting or a DC without a font needs no check.
  if (object != nullptr) ++object->selections;
}
void Release(GdiObject* object) {
  if (object != nullptr) --object->selections;
}

}  // namespace

BOOL DeleteDC(HDC dc) {
  if (dc == nullptr) return 0;
  // Gives up every hold this DC has: the bitmap, the current font, and one font per saved state,
  // matching the hold SaveDC took.
  Release(dc->bitmap);
  Release(dc->state.font);
  for (const DeviceContext::State& s : dc->saved) Release(s.font);
  delete dc;
  return 1;
}

HBITMAP SelectObject(HDC dc, HBITMAP bitmap) {
  if (dc == nullptr || !dc->memory) return nullptr;
  // A bitmap held by another DC is refused; reselecting the bitmap already selected here is
  // allowed and changes nothing.
  if (bitmap != nullptr && bitmap != dc->bitmap && bitmap->selections > 0) return nullptr;
  HBITMAP previous = dc->bitmap;
  if (bitmap == previous) return previous;
  Release(previous);
  Hold(bitmap);
  dc->bitmap = bitmap;
  return previous;
}

HFONT SelectObject(HDC dc, HFONT font) {
  if (dc == nullptr) return nullptr;
  HFONT previous = dc->state.font;
  if (font == previous) return previous;
  Release(previous);
  Hold(font);
  dc->state.font = font;
  return previous;
}

HBITMAP GetCurrentBitmap(HDC dc) { return dc != nullptr ? dc->bitmap : nullptr; }
HFONT GetCurrentFont(HDC dc) { return dc != nullptr ? dc->state.font : nullptr; }

COLORREF SetTextColor(HDC dc, COLORREF color) {
  if (dc == nullptr) return CLR_INVALID;
  // Only the low 24 bits are stored; std::exchange hands back the previous colour.
  return std::exchange(dc->state.textColor, color & 0xFFFFFF);
}
COLORREF GetTextColor(HDC dc) { return dc != nullptr ? dc->state.textColor : CLR_INVALID; }
COLORREF SetBkColor(HDC dc, COLORREF color) {
  if (dc == nullptr) return CLR_INVALID;
  return std::exchange(dc->state.bkColor, color & 0xFFFFFF);
}
COLORREF GetBkColor(HDC dc) { return dc != nullptr ? dc->state.bkColor : CLR_INVALID; }

int SetBkMode(HDC dc, int mode) {
  // Modes other than the two defined ones fail with 0 and leave the state unchanged.
  if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  return std::exchange(dc->state.bkMode, mode);
}
int GetBkMode(HDC dc) { return dc != nullptr ? dc->state.bkMode : 0; }

int SetStretchBltMode(HDC dc, int mode) {
  // The accepted range runs from BLACKONWHITE to HALFTONE; anything outside returns 0 without a
  // change.
  if (dc == nullptr || mode < BLACKONWHITE || mode > HALFTONE) return 0;
  return std::exchange(dc->state.stretchMode, mode);
}
int GetStretchBltMode(HDC dc) { return dc != nullptr ? dc->state.stretchMode : 0; }

BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous) {
  if (dc == nullptr) return 0;
  if (previous != nullptr) *previous = dc->state.viewport;
  dc->state.viewport = POINT{x, y};
  return 1;
}

BOOL GetViewportOrgEx(HDC dc, POINT* origin) {
  if (dc == nullptr || origin == nullptr) return 0;
  *origin = dc->state.viewport;
  return 1;
}

BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* previous) {
  if (dc == nullptr) return 0;
  return SetViewportOrgEx(dc, dc->state.viewport.x + dx, dc->state.viewport.y + dy, previous);
}

namespace {

// Only rectangles exist, so the kind is just empty or simple, judged on the clipped bounds.
int RegionKind(HDC dc) { return IsEmpty(dc->Bounds()) ? NULLREGION : SIMPLEREGION; }

RECT ToSurface(HDC dc, RECT r) {
  return RECT{r.left + dc->OffsetX(), r.top + dc->OffsetY(), r.right + dc->OffsetX(), r.bottom + dc->OffsetY()};
}

}  // namespace

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  if (dc == nullptr) return RGN_ERROR;
  // The logical rectangle is fixed in surface coordinates with the current offset, so a later
  // viewport change does not move the clip.
  RECT r = ToSurface(dc, RECT{left, top, right, bottom});
  // An inverted rectangle becomes empty, which empties the whole clip once intersected.
  if (IsEmpty(r)) r = RECT{};
  // With no earlier clip, the rectangle becomes the clip as it is; Bounds limits it to the surface
  // later.
  dc->state.clip = dc->state.clip ? Intersect(*dc->state.clip, r) : r;
  return RegionKind(dc);
}

int SelectClipRgn(HDC dc, HRGN region) {
  if (dc == nullptr) return RGN_ERROR;
  if (region == nullptr) {
    dc->state.clip.reset();
  } else {
    RECT r = ToSurface(dc, region->rect);
    dc->state.clip = IsEmpty(r) ? RECT{} : r;
  }
  return RegionKind(dc);
}

int GetClipBox(HDC dc, RECT* rect) {
  if (dc == nullptr || rect == nullptr) return RGN_ERROR;
  const RECT b = dc->Bounds();
  *rect = IsEmpty(b) ? RECT{}
                     : RECT{b.left - dc->OffsetX(), b.top - dc->OffsetY(), b.right - dc->OffsetX(),
                            b.bottom - dc->OffsetY()};
  return RegionKind(dc);
}

int SaveDC(HDC dc) {
  if (dc == nullptr) return 0;
  dc->saved.push_back(dc->state);
  // The saved copy holds its own reference to the font, given up when it is discarded or the DC is
  // deleted.
  Hold(dc->state.font);
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC dc, int level) {
  if (dc == nullptr) return 0;
  const int count = static_cast<int>(dc->saved.size());
  // Negative levels count back from the top: with 3 saves, -1 targets 3 and -3 targets 1; 0 and
  // anything out of range fail.
  const int target = level < 0 ? count + level + 1 : level;
  if (target < 1 || target > count) return 0;
  // Saves above the target are discarded, each giving up its font hold.
  while (static_cast<int>(dc->saved.size()) > target) {
    Release(dc->saved.back().font);
    dc->saved.pop_back();
  }
  // The current font's hold is dropped before the saved state replaces it.
  Release(dc->state.font);
  dc->state = dc->saved.back();  // the saved state's hold on its font passes to the DC
  dc->saved.pop_back();
  return 1;
}

}  // namespace gfx
