/*
 * Implements the GDI pixel operations on a DeviceContext: block copies, stretching, alpha
 * blending, gradient fills and solid fills. Logical coordinates become surface coordinates through
 * the DC's offsets. Solid fills and unscaled copies write raw pixels after a flush and mark the
 * surface dirty afterwards. Scaled, blended and gradient drawing go through a Cairo context from
 * NewCairo, which already carries the clip and offset. StretchBlt falls back to BitBlt when no
 * scaling is needed, and the scaled paths share PaintSourceRect, with the destination's stretch
 * mode choosing the filter.
 */
#include "platform/gfx/GdiDraw.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/GdiInternal.h"

namespace gfx {

namespace {

// With offsets (10, 5), logical (2, 3) sized 4 x 4 becomes {12, 8, 16, 12}.
RECT LogicalToSurface(HDC dc, int x, int y, int width, int height) {
  return RECT{x + dc->OffsetX(), y + dc->OffsetY(), x + dc->OffsetX() + width, y + dc->OffsetY() + height};
}

// Writes one pixel value over the part of the surface rectangle the DC may touch.
void FillPixels(HDC dc, RECT surfaceRect, std::uint32_t pixel) {
  // Clipped to the DC's bounds, so nothing outside the clip or the surface is written.
  const RECT r = Intersect(surfaceRect, dc->Bounds());
  if (IsEmpty(r)) return;
  Surface* target = dc->Target();
  dc->CairoTarget();  // flush
  for (int y = r.top; y < r.bottom; ++y) std::fill(target->Row(y) + r.left, target->Row(y) + r.right, pixel);
  // Raw writes must be reported to Cairo before it uses the surface again.
  MarkDirty(dc);
}

// Reorders a COLORREF into an opaque ARGB pixel; with alpha 255 the premultiplied form equals the
// straight one.
std::uint32_t OpaquePixel(COLORREF c) { return 0xFF000000u | GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c); }

cairo_filter_t StretchFilter(HDC dest) {
  // HALFTONE selects bilinear smoothing; every other stretch mode samples the nearest pixel.
  return dest->state.stretchMode == HALFTONE ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST;
}

}  // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop) {
  if (dest == nullptr) return 0;
  // BLACKNESS and WHITENESS need no source DC and succeed even when the size is empty.
  if (rop == BLACKNESS || rop == WHITENESS) {
    if (dest->Target() == nullptr) return 0;
    if (width > 0 && height > 0)
      FillPixels(dest, LogicalToSurface(dest, x, y, width, height), rop == BLACKNESS ? 0xFF000000u : 0xFFFFFFFFu);
    return 1;
  }
  // SRCCOPY is the only other raster operation accepted.
  if (rop != SRCCOPY || source == nullptr) return 0;
  Surface* to = dest->Target();
  Surface* from = source->Target();
  if (to == nullptr || from == nullptr) return 0;
  if (width <= 0 || height <= 0) return 1;

  // Clip the destination, then keep only pixels that exist in the source.
  const RECT wanted = LogicalToSurface(dest, x, y, width, height);
  // The shift turns a destination surface coordinate into a source one: sourceX 0, no source
  // offset and wanted.left 10 give shiftX -10, so destination column 12 reads source column 2.
  const int shiftX = sourceX + source->OffsetX() - wanted.left;  // source = destination + shift
  const int shiftY = sourceY + source->OffsetY() - wanted.top;
  RECT r = Intersect(wanted, dest->Bounds());
  // The second rectangle is the source surface in destination coordinates, so any part without
  // source pixels is dropped instead of read out of bounds.
  r = Intersect(r, RECT{-shiftX, -shiftY, from->Width() - shiftX, from->Height() - shiftY});
  if (IsEmpty(r)) return 1;

  // Both targets are flushed so the raw rows include all earlier Cairo drawing.
  dest->CairoTarget();
  source->CairoTarget();
  const std::size_t rowBytes = static_cast<std::size_t>(r.right - r.left) * 4;
  auto copyRow = [&](int row) {
    // memmove, not memcpy, because rows can overlap when both DCs share one surface.
    std::memmove(to->Row(row) + r.left, from->Row(row + shiftY) + r.left + shiftX, rowBytes);
  };
  // Rows go downwards unless the source lies above the destination in the same surface.
  if (to == from && shiftY < 0) {
    // A source above the destination would be overwritten before it is read if copied top-down, so
    // these rows go bottom-up.
    for (int row = r.bottom - 1; row >= r.top; --row) copyRow(row);
  } else {
    for (int row = r.top; row < r.bottom; ++row) copyRow(row);
  }
  MarkDirty(dest);
  return 1;
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop) {
  // Equal non-negative sizes need no resampling, so the exact pixel copy handles them; any
  // negative size takes the Cairo path, which mirrors.
  if (width == sourceWidth && height == sourceHeight && width >= 0 && height >= 0)
    return BitBlt(dest, x, y, width, height, source, sourceX, sourceY, rop);
  if (dest == nullptr || source == nullptr || rop != SRCCOPY) return 0;
  detail::CairoPtr cr = dest->NewCairo();
  cairo_surface_t* from = source->CairoTarget();
  if (!cr || from == nullptr) return 0;
  // SOURCE replaces destination pixels, alpha included, as a copy rather than a blend.
  cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
  // A negative extent covers the pixels from x down to x + width + 1, as on Windows (so x =
  // width - 1 with -width mirrors onto the same pixels).
  const int sx = sourceX + source->OffsetX() + (sourceWidth < 0 ? 1 : 0);
  const int sy = sourceY + source->OffsetY() + (sourceHeight < 0 ? 1 : 0);
  // Example: x = 9, width = -10 passes dx = 10, which PaintSourceRect turns into 0..10 mirrored,
  // so pixels 9 down to 0 are covered.
  detail::PaintSourceRect(cr.get(), from, x + (width < 0 ? 1 : 0), y + (height < 0 ? 1 : 0), width, height, sx, sy,
                          sourceWidth, sourceHeight, StretchFilter(dest), 1.0);
  return 1;
}

BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, BLENDFUNCTION blend) {
  if (dest == nullptr || source == nullptr || blend.BlendOp != AC_SRC_OVER) return 0;
  // Negative sizes fail here; this call does not mirror.
  if (width < 0 || height < 0 || sourceWidth < 0 || sourceHeight < 0) return 0;
  Surface* from = source->Target();
  if (from == nullptr || dest->Target() == nullptr) return 0;
  const int sx = sourceX + source->OffsetX(), sy = sourceY + source->OffsetY();
  // The source rectangle must lie wholly inside the source surface, or the call fails.
  if (sx < 0 || sy < 0 || sx + sourceWidth > from->Width() || sy + sourceHeight > from->Height()) return 0;
  // Empty sizes or zero constant alpha paint nothing but still succeed.
  if (width == 0 || height == 0 || sourceWidth == 0 || sourceHeight == 0 || blend.SourceConstantAlpha == 0) return 1;

  detail::CairoPtr cr = dest->NewCairo();
  if (!cr) return 0;
  cairo_surface_t* sourceSurface = source->CairoTarget();
  detail::CairoSurfacePtr opaqueView;
  // An RGB24 view over the same pixels makes Cairo treat each of them as opaque.
  if ((blend.AlphaFormat & AC_SRC_ALPHA) == 0) {
    // Without per-pixel alpha the source's alpha bytes are ignored: the same pixels seen as RGB.
    opaqueView.reset(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(from->Pixels()),
                                                         CAIRO_FORMAT_RGB24, from->Width(), from->Height(),
                                                         from->Stride()));
    sourceSurface = opaqueView.get();
  }
  detail::PaintSourceRect(cr.get(), sourceSurface, x, y, width, height, sx, sy, sourceWidth, sourceHeight,
                          StretchFilter(dest), blend.SourceConstantAlpha / 255.0);
  return 1;
}

BOOL GradientFill(HDC dc, const TRIVERTEX* vertices, UINT vertexCount, const void* mesh, UINT meshCount, DWORD mode) {
  if (dc == nullptr || vertices == nullptr || mesh == nullptr) return 0;
  if (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V) return 0;
  const auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
  // All indices are checked before anything is drawn, so one bad index fails the call with no
  // partial output.
  for (UINT i = 0; i < meshCount; ++i)
    if (rects[i].UpperLeft >= vertexCount || rects[i].LowerRight >= vertexCount) return 0;
  detail::CairoPtr cr = dc->NewCairo();
  if (!cr) return 0;
  cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
  auto stop = [](cairo_pattern_t* p, double offset, const TRIVERTEX& v) {
    // 65280 is 0xFF00, so that channel value maps to 1.0; only alpha is capped at 1.
    cairo_pattern_add_color_stop_rgba(p, offset, v.Red / 65280.0, v.Green / 65280.0, v.Blue / 65280.0,
                                      std::min(1.0, v.Alpha / 65280.0));
  };
  for (UINT i = 0; i < meshCount; ++i) {
    const TRIVERTEX& a = vertices[rects[i].UpperLeft];
    const TRIVERTEX& b = vertices[rects[i].LowerRight];
    const int left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const int top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    // Rectangles with zero width or height are skipped.
    if (right == left || bottom == top) continue;
    // The gradient runs from vertex a to vertex b, so a b left of or above a reverses it while the
    // filled rectangle stays normalised.
    detail::CairoPatternPtr pattern(mode == GRADIENT_FILL_RECT_H ? cairo_pattern_create_linear(a.x, 0, b.x, 0)
                                                                 : cairo_pattern_create_linear(0, a.y, 0, b.y));
    stop(pattern.get(), 0, a);
    stop(pattern.get(), 1, b);
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
    cairo_set_source(cr.get(), pattern.get());
    cairo_rectangle(cr.get(), left, top, right - left, bottom - top);
    cairo_fill(cr.get());
  }
  return 1;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  if (dc == nullptr || rect == nullptr || brush == nullptr || dc->Target() == nullptr) return 0;
  // The brush colour is written as opaque pixels, replacing whatever was there, alpha included.
  FillPixels(dc, LogicalToSurface(dc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top),
             OpaquePixel(brush->color));
  return 1;
}

// ExtTextOut's ETO_OPAQUE fill, shared with the text calls.
void FillOpaqueRect(HDC dc, const RECT& rect, COLORREF color) {
  // Same direct opaque write as FillRect, taking a COLORREF instead of a brush.
  FillPixels(dc, LogicalToSurface(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top),
             OpaquePixel(color));
}

}  // namespace gfx
