// Internal to the drawing layer: owning pointers for Cairo objects and the Cairo view of a
// Surface.  The toolkit never sees Cairo.
#pragma once

#include <cairo.h>

#include <memory>

#include "platform/gfx/Color.h"
#include "platform/gfx/Surface.h"

namespace gfx {
class GraphicsPath;
}

namespace gfx::detail {

struct CairoSurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
struct CairoPatternDeleter {
  void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
using CairoSurfacePtr = std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter>;
using CairoPtr = std::unique_ptr<cairo_t, CairoDeleter>;
using CairoPatternPtr = std::unique_ptr<cairo_pattern_t, CairoPatternDeleter>;

// A Cairo image surface over the surface's own pixels (no copy).  Null for an empty surface.
// The Surface must not be resized while the Cairo surface is in use.
CairoSurfacePtr WrapSurface(Surface& surface);

// A new ARGB32 image surface cleared to transparent; null when it cannot be made.
CairoSurfacePtr NewImageSurface(int width, int height);

// The pixel at (x, y) of an ARGB32 image surface (premultiplied), 0 outside.
std::uint32_t PixelOf(cairo_surface_t* image, int x, int y);

// Paints the source rectangle (sx, sy, sw, sh) of source into the rectangle (dx, dy, dw, dh) of
// cr's user space, with cr's operator and clip and a constant alpha (0 ... 1).  A negative
// width or height on either side mirrors.  An unscaled copy at whole pixels is exact; a scaled
// one samples with filter and never reaches outside the source rectangle (its edges are
// repeated), so neighbouring frames of a strip do not bleed in.  Source and target may be the
// same surface.
void PaintSourceRect(cairo_t* cr, cairo_surface_t* source, double dx, double dy, double dw, double dh, double sx,
                     double sy, double sw, double sh, cairo_filter_t filter, double alpha);

// Adds the path's figures to cr's current path (in cr's user space).
void AppendPath(cairo_t* cr, const GraphicsPath& path);

// Sets the straight ARGB colour as the source of cr.
void SetSourceColor(cairo_t* cr, Color color);

}  // namespace gfx::detail
