/*
 * Bridges the drawing layer's Surface and Cairo. It wraps or creates ARGB32 image surfaces, reads
 * single premultiplied pixels, turns straight colours into a Cairo source, and paints a possibly
 * mirrored or scaled source rectangle into a context. PaintSourceRect does most of the work: it
 * folds negative extents into flip flags and clips to the destination. It then either places the
 * source directly at a whole-pixel offset, or builds a pattern over a cut-out of the source whose
 * matrix maps destination back to source. WrapSurface and NewImageSurface return null rather than
 * a Cairo surface in an error state.
 */
#include "platform/gfx/CairoSupport.h"

#include <cmath>

namespace gfx::detail {

namespace {

// Exact equality with its floor means no fractional part, so an offset that passes lands on pixel
// boundaries.
bool IsWhole(double v) { return std::floor(v) == v; }

// True only when the matrix is a pure translation by whole numbers, so user-space pixels map
// one-to-one onto device pixels and a direct copy needs no resampling.
bool IsWholeTranslation(cairo_t* cr) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  return m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0 && IsWhole(m.x0) && IsWhole(m.y0);
}

}  // namespace

CairoSurfacePtr WrapSurface(Surface& surface) {
  if (surface.Empty()) return nullptr;
  CairoSurfacePtr s(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(surface.Pixels()),
                                                        CAIRO_FORMAT_ARGB32, surface.Width(), surface.Height(),
                                                        surface.Stride()));
  // Cairo reports failure through an error status on the returned surface rather than a null
  // pointer, so the status is checked here.
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  return s;
}

CairoSurfacePtr NewImageSurface(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  CairoSurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  // Same status check as WrapSurface: a failed creation comes back as null.
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  return s;
}

std::uint32_t PixelOf(cairo_surface_t* image, int x, int y) {
  if (image == nullptr || x < 0 || y < 0 || x >= cairo_image_surface_get_width(image) ||
      y >= cairo_image_surface_get_height(image))
    return 0;
  // Flushing makes pending Cairo drawing visible in the raw data before it is read.
  cairo_surface_flush(image);
  // The row index is widened to ptrdiff_t before multiplying by the stride, so the byte offset is
  // not computed in int.
  const unsigned char* row = cairo_image_surface_get_data(image) + static_cast<std::ptrdiff_t>(y) *
                                                                        cairo_image_surface_get_stride(image);
  return reinterpret_cast<const std::uint32_t*>(row)[x];
}

void PaintSourceRect(cairo_t* cr, cairo_surface_t* source, double dx, double dy, double dw, double dh, double sx,
                     double sy, double sw, double sh, cairo_filter_t filter, double alpha) {
  // Zero extents or non-positive alpha paint nothing, and returning before cairo_save leaves the
  // context untouched.
  if (cr == nullptr || source == nullptr || dw == 0 || dh == 0 || sw == 0 || sh == 0 || alpha <= 0) return;
  bool flipX = false, flipY = false;
  // Each negative extent is restarted from its other end and toggles the mirror flag of its axis,
  // so negatives on both sides cancel: dw = -10 with sw = -10 leaves flipX false.
  if (dw < 0) dx += dw, dw = -dw, flipX = !flipX;
  if (dh < 0) dy += dh, dh = -dh, flipY = !flipY;
  if (sw < 0) sx += sw, sw = -sw, flipX = !flipX;
  if (sh < 0) sy += sh, sh = -sh, flipY = !flipY;
  // When target and source are the same surface, painting would read pixels while they are
  // written, so that case never takes the direct path and always copies first.
  const bool sameSurface = cairo_get_target(cr) == source;

  cairo_save(cr);
  // The clip keeps PAD edges and scaled sampling from spilling outside the destination rectangle.
  cairo_rectangle(cr, dx, dy, dw, dh);
  cairo_clip(cr);
  // Direct path example: dx = 5, sx = 2, equal sizes and an identity matrix put the source at
  // offset 3 with nearest sampling, an exact pixel copy.
  if (!flipX && !flipY && dw == sw && dh == sh && IsWhole(dx - sx) && IsWhole(dy - sy) && IsWholeTranslation(cr) &&
      !sameSurface) {
    cairo_set_source_surface(cr, source, dx - sx, dy - sy);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  } else {
    // The whole pixels that hold the source rectangle, as a surface of their own.
    const double x0 = std::floor(sx), y0 = std::floor(sy);
    // Covers partly used pixels at both ends: sx = 2.5, sw = 3 gives x0 = 2 and w0 = ceil(5.5) - 2
    // = 4.
    const double w0 = std::ceil(sx + sw) - x0, h0 = std::ceil(sy + sh) - y0;
    CairoSurfacePtr part;
    if (sameSurface) {
      // For self-painting the covering pixels are copied into a fresh surface; the SOURCE operator
      // replaces its cleared pixels instead of blending onto them.
      part = NewImageSurface(static_cast<int>(w0), static_cast<int>(h0));
      if (part) {
        cairo_t* copy = cairo_create(part.get());
        cairo_set_operator(copy, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(copy, source, -x0, -y0);
        cairo_paint(copy);
        cairo_destroy(copy);
      }
    } else {
      // A sub-surface shares the source's pixels but ends at the rectangle, so PAD repeats its
      // edges instead of sampling neighbours.
      part.reset(cairo_surface_create_for_rectangle(source, x0, y0, w0, h0));
    }
    // On failure the context saved above is restored before returning, so the clip set here does
    // not stay on cr.
    if (!part || cairo_surface_status(part.get()) != CAIRO_STATUS_SUCCESS) {
      cairo_restore(cr);
      return;
    }
    CairoPatternPtr pattern(cairo_pattern_create_for_surface(part.get()));
    // The pattern matrix maps user space to pattern space: source = (x - dx) * scale + (sx - x0);
    // mirrored, the distance is taken from the far edge dx + dw with negative scale. Example: dx =
    // 0, dw = 20, sw = 10, sx = x0, flipped: scale 0.5, and x = 20 maps to source 0.
    const double scaleX = sw / dw, scaleY = sh / dh;
    cairo_matrix_t m;
    cairo_matrix_init(&m, flipX ? -scaleX : scaleX, 0, 0, flipY ? -scaleY : scaleY,
                      flipX ? (sx - x0) + (dx + dw) * scaleX : (sx - x0) - dx * scaleX,
                      flipY ? (sy - y0) + (dy + dh) * scaleY : (sy - y0) - dy * scaleY);
    cairo_pattern_set_matrix(pattern.get(), &m);
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern.get(), filter);
    cairo_set_source(cr, pattern.get());
  }
  // Full opacity uses a plain paint; lower alpha scales the whole source by it.
  if (alpha >= 1) {
    cairo_paint(cr);
  } else {
    cairo_paint_with_alpha(cr, alpha);
  }
  cairo_restore(cr);
}

void SetSourceColor(cairo_t* cr, Color color) {
  // Channels 0..255 are mapped to 0..1; cairo_set_source_rgba takes straight, not premultiplied,
  // components.
  cairo_set_source_rgba(cr, color.GetR() / 255.0, color.GetG() / 255.0, color.GetB() / 255.0, color.GetA() / 255.0);
}

}  // namespace gfx::detail
