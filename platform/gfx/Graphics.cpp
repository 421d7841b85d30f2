/*
 * Gives a cairo-backed implementation of the GDI+-style Graphics API: each constructor binds a
 * cairo context to a device context, a plain Surface or an Image frame, and every drawing call
 * then goes through the private Impl. Shape calls build a path under a half-pixel shift chosen by
 * the pixel offset mode, set the brush or pen as source, and fill or stroke with the stored
 * smoothing and compositing modes. Images pass through DrawImage, which crops the source to the
 * image and can run colours through a matrix. Text is laid out and drawn by the shared TextEngine,
 * and the clip always stays inside the base clip fixed at construction.
 */
#include "platform/gfx/Graphics.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <numbers>
#include <optional>
#include <string_view>

#include "platform/gfx/CairoSupport.h"
#include "platform/gfx/GdiInternal.h"
#include "platform/gfx/TextEngine.h"
#include "platform/os/TextConvert.h"

namespace gfx {

namespace {

// A negative length means the text runs to its terminating null; otherwise exactly length wchar_t
// units are used, embedded nulls included.
std::wstring_view TextOf(const wchar_t* text, INT length) {
  return length < 0 ? std::wstring_view(text) : std::wstring_view(text, static_cast<std::size_t>(length));
}

// Turns a Font into the engine's spec; the family name is converted to UTF-8 and each style bit
// becomes its own flag.
detail::FontSpec SpecOf(const Font& font) {
  detail::FontSpec spec;
  spec.family = plat::ToUtf8(font.GetFamilyName());
  spec.pixelSize = font.GetPixelSize();
  // Only the Bold bit selects the weight: 700 when set, 400 otherwise, so bold and regular are the
  // only weights produced.
  spec.weight = (font.GetStyle() & FontStyleBold) ? 700 : 400;
  spec.italic = (font.GetStyle() & FontStyleItalic) != 0;
  spec.underline = (font.GetStyle() & FontStyleUnderline) != 0;
  spec.strikeout = (font.GetStyle() & FontStyleStrikeout) != 0;
  return spec;
}

// Center and Far map directly; any other value, Near included, becomes Near.
detail::TextAlign AlignOf(StringAlignment a) {
  return a == StringAlignmentCenter ? detail::TextAlign::Center
         : a == StringAlignmentFar  ? detail::TextAlign::Far
                                    : detail::TextAlign::Near;
}

// Applies the colour matrix to straight colours of the source rectangle; a new surface.
detail::CairoSurfacePtr TransformedColors(cairo_surface_t* source, int x, int y, int width, int height,
                                          const ColorMatrix& m) {
  // The output covers only the width × height region, so its pixel (0, 0) matches source pixel (x,
  // y); a failed allocation yields null, which the caller reports as OutOfMemory.
  detail::CairoSurfacePtr out = detail::NewImageSurface(width, height);
  if (!out) return nullptr;
  // Cairo requires a flush before its pixel data is read directly, so pending drawing on the
  // source is completed first.
  cairo_surface_flush(source);
  const unsigned char* in = cairo_image_surface_get_data(source);
  const int inStride = cairo_image_surface_get_stride(source);
  unsigned char* data = cairo_image_surface_get_data(out.get());
  const int stride = cairo_image_surface_get_stride(out.get());
  for (int row = 0; row < height; ++row) {
    // Each pixel is read as a 32-bit premultiplied value, so the source must be a 32-bit image
    // surface and the region must lie within it.
    const auto* src = reinterpret_cast<const std::uint32_t*>(in + static_cast<std::ptrdiff_t>(y + row) * inStride) + x;
    auto* dst = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(row) * stride);
    for (int col = 0; col < width; ++col) {
      // The matrix works on straight colour, so premultiplication is undone first; otherwise a
      // half-transparent pixel would enter with its colour already halved.
      const Color c = FromPremultiplied(src[col]);
      const double v[5] = {c.GetR() / 255.0, c.GetG() / 255.0, c.GetB() / 255.0, c.GetA() / 255.0, 1.0};
      std::uint8_t channel[4];
      for (int j = 0; j < 4; ++j) {
        double sum = 0;
        // Output channel j is the row vector times column j of the matrix, with row 4 adding a
        // constant; for example m[3][3] = 0.5 with the rest identity halves alpha, and m[4][0] =
        // 0.2 adds 51 to red.
        for (int i = 0; i < 5; ++i) sum += v[i] * m.m[i][j];
        // Sums are clamped to 0 ... 1 before scaling, so 1.3 gives 255 and -0.2 gives 0, and
        // values never wrap around.
        channel[j] = static_cast<std::uint8_t>(std::lround(std::clamp(sum, 0.0, 1.0) * 255));
      }
      // The channels were computed in r, g, b, a order, while Color takes alpha first; the result
      // is premultiplied again for cairo.
      dst[col] = ToPremultiplied(Color(channel[3], channel[0], channel[1], channel[2]));
    }
  }
  // Cairo has to be told that the pixel data was written directly, or it may keep stale cached
  // content.
  cairo_surface_mark_dirty(out.get());
  return out;
}

}  // namespace

// Holds the cairo context together with the render settings; the settings are read at each draw,
// not pushed into cairo when they are set.
struct Graphics::Impl {
  detail::CairoSurfacePtr ownSurface;  // the wrapper of a Surface target
  // Null when there was no target or cairo_create failed; every drawing call then returns
  // WrongState.
  detail::CairoPtr cr;
  cairo_matrix_t base;          // device origin of the target
  std::optional<RECT> baseClip;  // device coordinates
  // These start at the GDI+ defaults, so shapes are aliased and shifted half a pixel until the
  // caller changes them.
  SmoothingMode smoothing = SmoothingModeDefault;
  TextRenderingHint textHint = TextRenderingHintSystemDefault;
  InterpolationMode interpolation = InterpolationModeDefault;
  PixelOffsetMode pixelOffset = PixelOffsetModeDefault;
  CompositingMode compositing = CompositingModeSourceOver;

  // The order matters: the clip is applied while the matrix is still identity, and the base matrix
  // is captured after the origin translation, so that ResetTransform returns to the target's
  // origin and not to device (0, 0).
  void Init(cairo_surface_t* target, int originX, int originY, std::optional<RECT> clip) {
    if (target == nullptr) return;
    cr.reset(cairo_create(target));
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
      cr.reset();
      return;
    }
    baseClip = clip;
    ApplyBaseClip();
    cairo_translate(cr.get(), originX, originY);
    cairo_get_matrix(cr.get(), &base);
    // Aliased output is the starting state; Shape sets the antialias mode again before each fill
    // or stroke anyway.
    cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_NONE);
  }

  // Removes any clip the caller set and puts back only the base clip, which is given in device
  // coordinates and so is drawn under an identity matrix before the world matrix is restored.
  void ApplyBaseClip() {
    cairo_reset_clip(cr.get());
    if (!baseClip) return;
    cairo_matrix_t current;
    cairo_get_matrix(cr.get(), &current);
    cairo_identity_matrix(cr.get());
    cairo_rectangle(cr.get(), baseClip->left, baseClip->top, baseClip->right - baseClip->left,
                    baseClip->bottom - baseClip->top);
    cairo_clip(cr.get());
    cairo_set_matrix(cr.get(), &current);
  }

  // Cairo puts pixel centres at half coordinates, while the Default, HighSpeed and None modes put
  // them at whole coordinates, so shapes are shifted by 0.5: a 1-pixel line at y = 5 is drawn at
  // 5.5 and covers row 5 exactly.
  double ShapeOffset() const {
    return pixelOffset == PixelOffsetModeHalf || pixelOffset == PixelOffsetModeHighQuality ? 0.0 : 0.5;
  }

  // Nearest neighbour is the only mode without filtering; the high-quality and bicubic modes use
  // the GOOD filter, and every other mode, Default and LowQuality included, is bilinear.
  cairo_filter_t Filter() const {
    switch (interpolation) {
      case InterpolationModeNearestNeighbor: return CAIRO_FILTER_NEAREST;
      case InterpolationModeHighQuality:
      case InterpolationModeBicubic:
      case InterpolationModeHighQualityBilinear:
      case InterpolationModeHighQualityBicubic: return CAIRO_FILTER_GOOD;
      default: return CAIRO_FILTER_BILINEAR;
    }
  }

  // Only the two single-bit hints turn text anti-aliasing off; ClearType and the system default
  // are both drawn anti-aliased.
  bool TextAntialias() const {
    return textHint != TextRenderingHintSingleBitPerPixel && textHint != TextRenderingHintSingleBitPerPixelGridFit;
  }

  // Sets the brush as the source; false for an unknown brush.
  bool SetBrush(const Brush* brush) {
    // The static_cast relies on GetType; a brush that reports a type must be of the matching
    // class.
    if (brush->GetType() == BrushTypeSolidColor) {
      detail::SetSourceColor(cr.get(), static_cast<const SolidBrush*>(brush)->GetColorValue());
      return true;
    }
    if (brush->GetType() == BrushTypeLinearGradient) {
      const auto* g = static_cast<const LinearGradientBrush*>(brush);
      const PointF a = g->GetStartPoint(), b = g->GetEndPoint();
      detail::CairoPatternPtr pattern(cairo_pattern_create_linear(a.X, a.Y, b.X, b.Y));
      // Stops are added with their positions as given, and their colours as straight rgba in 0 ...
      // 1.
      for (const LinearGradientBrush::Stop& stop : g->GetStops()) {
        const Color& c = stop.color;
        cairo_pattern_add_color_stop_rgba(pattern.get(), stop.position, c.GetR() / 255.0, c.GetG() / 255.0,
                                          c.GetB() / 255.0, c.GetA() / 255.0);
      }
      const WrapMode wrap = g->GetWrapMode();
      // Tile repeats and Clamp pads with the end colours; each flip mode is approximated by
      // reflection.
      cairo_pattern_set_extend(pattern.get(), wrap == WrapModeTile    ? CAIRO_EXTEND_REPEAT
                                              : wrap == WrapModeClamp ? CAIRO_EXTEND_PAD
                                                                      : CAIRO_EXTEND_REFLECT);
      cairo_set_source(cr.get(), pattern.get());
      return true;
    }
    return false;
  }

  void SetPen(const Pen* pen) {
    // A pen's brush takes precedence; the pen's own colour is used when it has no brush or the
    // brush type is not handled.
    if (pen->GetBrush() == nullptr || !SetBrush(pen->GetBrush())) detail::SetSourceColor(cr.get(), pen->GetColorValue());
  }

  void SetStroke(const Pen* pen) {
    // A width of zero or less is drawn as a 1-unit line rather than being skipped.
    const double width = pen->GetWidth() > 0 ? pen->GetWidth() : 1.0;
    cairo_set_line_width(cr.get(), width);
    cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_MITER);
    // Dash patterns are in units of line width, so for width 2 the dash pattern becomes 6 on, 2
    // off; Solid and unknown styles leave count at 0, which switches dashing off.
    static constexpr double dash[] = {3, 1}, dot[] = {1, 1}, dashDot[] = {3, 1, 1, 1}, dashDotDot[] = {3, 1, 1, 1, 1, 1};
    const double* pattern = nullptr;
    int count = 0;
    switch (pen->GetDashStyle()) {
      case DashStyleDash: pattern = dash, count = 2; break;
      case DashStyleDot: pattern = dot, count = 2; break;
      case DashStyleDashDot: pattern = dashDot, count = 4; break;
      case DashStyleDashDotDot: pattern = dashDotDot, count = 6; break;
      default: break;
    }
    double scaled[6];
    for (int i = 0; i < count; ++i) scaled[i] = pattern[i] * width;
    cairo_set_dash(cr.get(), scaled, count, 0);
  }

  // Builds a shape with the pixel offset in force, sets its paint, then fills or strokes.
  template <typename BuildPath, typename SetPaint>
  Status Shape(BuildPath build, SetPaint paint, bool stroke, const Pen* pen, cairo_fill_rule_t rule) {
    // Shared by all fills and strokes; it always returns Ok, and callers add their own status
    // checks on top.
    cairo_t* c = cr.get();
    cairo_matrix_t world;
    cairo_get_matrix(c, &world);
    cairo_new_path(c);
    // The shift applies only while the path is built; cairo stores path points in device space, so
    // the offset stays in the path after the matrix is restored.
    cairo_translate(c, ShapeOffset(), ShapeOffset());
    build(c);
    // The source is set while the shift is in force, so a gradient pattern is fixed to the same
    // shifted space as the path it paints.
    paint();
    // Restoring the world matrix before stroking keeps the line width and dash lengths measured in
    // the caller's units, without the translation.
    cairo_set_matrix(c, &world);
    cairo_set_operator(c, compositing == CompositingModeSourceCopy ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
    // Only the anti-alias modes and HighQuality turn anti-aliasing on; Default, HighSpeed and None
    // draw aliased.
    cairo_set_antialias(c, smoothing == SmoothingModeAntiAlias || smoothing == SmoothingModeAntiAlias8x8 ||
                                   smoothing == SmoothingModeHighQuality
                               ? CAIRO_ANTIALIAS_DEFAULT
                               : CAIRO_ANTIALIAS_NONE);
    if (stroke) {
      SetStroke(pen);
      cairo_stroke(c);
    } else {
      cairo_set_fill_rule(c, rule);
      cairo_fill(c);
    }
    return Ok;
  }

  // Fills use the winding rule unless the caller passes another, as FillPath does with the path's
  // own fill mode.
  Status Fill(const Brush* brush, auto build, cairo_fill_rule_t rule = CAIRO_FILL_RULE_WINDING) {
    if (!cr) return WrongState;
    if (brush == nullptr) return InvalidParameter;
    bool known = true;
    // The paint lambda records whether the brush type was recognised, so an unknown brush turns
    // the Ok from Shape into InvalidParameter.
    Status s = Shape(build, [&] { known = SetBrush(brush); }, false, nullptr, rule);
    return known ? s : InvalidParameter;
  }

  Status Stroke(const Pen* pen, auto build) {
    if (!cr) return WrongState;
    if (pen == nullptr) return InvalidParameter;
    return Shape(build, [&] { SetPen(pen); }, true, pen, CAIRO_FILL_RULE_WINDING);
  }

  Status DrawImage(Image* image, double dx, double dy, double dw, double dh, double sx, double sy, double sw,
                   double sh, const ImageAttributes* attributes) {
    if (!cr) return WrongState;
    if (image == nullptr) return InvalidParameter;
    auto* frame = static_cast<cairo_surface_t*>(image->FrameSurface());
    if (frame == nullptr) return InvalidParameter;
    // An empty source or zero destination draws nothing but still succeeds; a negative destination
    // width or height is allowed and mirrors the image.
    if (sw <= 0 || sh <= 0 || dw == 0 || dh == 0) return Ok;
    // Keep the part of the source rectangle that lies on the image, and the matching part of
    // the destination.
    const double iw = image->GetWidth(), ih = image->GetHeight();
    // The source rectangle is cut to the image bounds, and the destination is cut in the same
    // proportion so that scaling is kept.
    const double cx0 = std::max(sx, 0.0), cy0 = std::max(sy, 0.0);
    const double cx1 = std::min(sx + sw, iw), cy1 = std::min(sy + sh, ih);
    if (cx1 <= cx0 || cy1 <= cy0) return Ok;
    const double kx = dw / sw, ky = dh / sh;
    // Example: a 100-pixel-wide image, sx = -10, sw = 50, dx = 0, dw = 100 gives kx = 2, a kept
    // source span 0 ... 40, and the destination moves to 20 with width 80.
    const double ndx = dx + (cx0 - sx) * kx, ndy = dy + (cy0 - sy) * ky;
    const double ndw = (cx1 - cx0) * kx, ndh = (cy1 - cy0) * ky;
    double alpha = 1;
    detail::CairoSurfacePtr transformed;
    double fsx = cx0, fsy = cy0;
    // A constant alpha is applied while painting; any other matrix means the colours are
    // transformed on a copy of the covered pixels.
    if (attributes != nullptr && !attributes->IsConstantAlpha(&alpha)) {
      // The copy is widened to whole pixels; for cx0 = 2.5 it starts at pixel 2, and the source
      // offset within the copy becomes 0.5.
      const int x0 = static_cast<int>(std::floor(cx0)), y0 = static_cast<int>(std::floor(cy0));
      transformed = TransformedColors(frame, x0, y0, static_cast<int>(std::ceil(cx1)) - x0,
                                      static_cast<int>(std::ceil(cy1)) - y0, attributes->GetColorMatrix());
      if (!transformed) return OutOfMemory;
      frame = transformed.get();
      fsx -= x0;
      fsy -= y0;
      // The matrix has already produced the final alpha, so the paint must not scale it a second
      // time.
      alpha = 1;
    }
    // Images follow the compositing mode but not the pixel offset, so they are always placed edge
    // to edge.
    cairo_set_operator(cr.get(),
                       compositing == CompositingModeSourceCopy ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
    detail::PaintSourceRect(cr.get(), frame, ndx, ndy, ndw, ndh, fsx, fsy, cx1 - cx0, cy1 - cy0, Filter(),
                            std::clamp(alpha, 0.0, 1.0));
    return Ok;
  }

  // limitedWidth is true only for a layout width above zero; without it text never wraps, whatever
  // the flags say.
  detail::TextFormat TextFormatOf(const StringFormat* format, bool limitedWidth) const {
    // A null format uses the shared generic default format.
    const StringFormat& f = format != nullptr ? *format : *StringFormat::GenericDefault();
    detail::TextFormat t;
    t.align = AlignOf(f.GetAlignment());
    t.lineAlign = AlignOf(f.GetLineAlignment());
    // Wrapping requires both a bounded width and the NoWrap flag being clear.
    t.wrap = limitedWidth && (f.GetFormatFlags() & StringFormatFlagsNoWrap) == 0;
    // Character and Word trimming without an ellipsis, and None, all leave the engine's default
    // and add no ellipsis.
    switch (f.GetTrimming()) {
      case StringTrimmingEllipsisCharacter:
      case StringTrimmingEllipsisWord: t.ellipsis = detail::TextEllipsis::End; break;
      case StringTrimmingEllipsisPath: t.ellipsis = detail::TextEllipsis::Middle; break;
      default: break;
    }
    t.prefix = f.GetHotkeyPrefix() == HotkeyPrefixShow   ? detail::TextPrefix::Show
               : f.GetHotkeyPrefix() == HotkeyPrefixHide ? detail::TextPrefix::Hide
                                                         : detail::TextPrefix::None;
    t.antialias = TextAntialias();
    return t;
  }
};

// The device context's offset becomes the origin, and its current clip becomes the base clip that
// no later SetClip can widen.
Graphics::Graphics(HDC dc) : m(std::make_unique<Impl>()) {
  if (dc != nullptr) m->Init(dc->CairoTarget(), dc->OffsetX(), dc->OffsetY(), dc->state.clip);
}

Graphics::Graphics(Surface* surface) : m(std::make_unique<Impl>()) {
  if (surface == nullptr) return;
  // The wrapper surface is owned here, so it stays alive as long as the context that draws into
  // it.
  m->ownSurface = detail::WrapSurface(*surface);
  m->Init(m->ownSurface.get(), 0, 0, std::nullopt);
}

Graphics::Graphics(Image* image) : m(std::make_unique<Impl>()) {
  // Drawing goes to the image's current frame surface; a null image or frame leaves the object in
  // WrongState.
  if (image != nullptr) m->Init(static_cast<cairo_surface_t*>(image->MutableFrameSurface()), 0, 0, std::nullopt);
}

// The context is destroyed before the wrapper is finished, because it still holds a reference to
// that surface.
Graphics::~Graphics() {
  m->cr.reset();
  // Finishing the wrapper completes any pending drawing and makes it drop its hold on the Surface.
  if (m->ownSurface) cairo_surface_finish(m->ownSurface.get());
}

// Reports only whether a context exists; failed individual calls are not recorded here.
Status Graphics::GetLastStatus() const { return m->cr ? Ok : WrongState; }

// Each mode setter checks the value against the enum's range; the Invalid value (-1) and anything
// out of range give InvalidParameter and leave the stored mode unchanged.
Status Graphics::SetSmoothingMode(SmoothingMode mode) {
  if (mode < SmoothingModeDefault || mode > SmoothingModeAntiAlias8x8) return InvalidParameter;
  m->smoothing = mode;
  return Ok;
}
SmoothingMode Graphics::GetSmoothingMode() const { return m->smoothing; }

Status Graphics::SetTextRenderingHint(TextRenderingHint hint) {
  if (hint < TextRenderingHintSystemDefault || hint > TextRenderingHintClearTypeGridFit) return InvalidParameter;
  m->textHint = hint;
  return Ok;
}
TextRenderingHint Graphics::GetTextRenderingHint() const { return m->textHint; }

Status Graphics::SetInterpolationMode(InterpolationMode mode) {
  if (mode < InterpolationModeDefault || mode > InterpolationModeHighQualityBicubic) return InvalidParameter;
  m->interpolation = mode;
  return Ok;
}
InterpolationMode Graphics::GetInterpolationMode() const { return m->interpolation; }

Status Graphics::SetPixelOffsetMode(PixelOffsetMode mode) {
  if (mode < PixelOffsetModeDefault || mode > PixelOffsetModeHalf) return InvalidParameter;
  m->pixelOffset = mode;
  return Ok;
}
PixelOffsetMode Graphics::GetPixelOffsetMode() const { return m->pixelOffset; }

Status Graphics::SetCompositingMode(CompositingMode mode) {
  if (mode != CompositingModeSourceOver && mode != CompositingModeSourceCopy) return InvalidParameter;
  m->compositing = mode;
  return Ok;
}
CompositingMode Graphics::GetCompositingMode() const { return m->compositing; }

// The transform calls compose onto the current matrix and affect only drawing done afterwards;
// clips already set keep their shape.
Status Graphics::TranslateTransform(REAL dx, REAL dy) {
  if (!m->cr) return WrongState;
  cairo_translate(m->cr.get(), dx, dy);
  return Ok;
}

Status Graphics::ScaleTransform(REAL sx, REAL sy) {
  if (!m->cr) return WrongState;
  // A zero factor would make the matrix singular, so it is rejected before cairo sees it.
  if (sx == 0 || sy == 0) return InvalidParameter;
  cairo_scale(m->cr.get(), sx, sy);
  return Ok;
}

Status Graphics::RotateTransform(REAL degrees) {
  if (!m->cr) return WrongState;
  // Degrees become radians; with y pointing down, a positive angle turns clockwise on screen.
  cairo_rotate(m->cr.get(), degrees * std::numbers::pi / 180);
  return Ok;
}

// Goes back to the matrix captured in Init, which includes the target origin.
Status Graphics::ResetTransform() {
  if (!m->cr) return WrongState;
  cairo_set_matrix(m->cr.get(), &m->base);
  return Ok;
}

Status Graphics::SetClip(const RectF& rect, CombineMode mode) {
  if (!m->cr) return WrongState;
  // Only Replace and Intersect are handled; Union, Xor, Exclude and Complement return
  // NotImplemented and leave the clip unchanged.
  if (mode != CombineModeReplace && mode != CombineModeIntersect) return NotImplemented;
  // Replace first goes back to the base clip, so the new clip is intersected with it and can never
  // reach past the target's clip.
  if (mode == CombineModeReplace) m->ApplyBaseClip();
  cairo_new_path(m->cr.get());
  // Negative sizes are clamped to zero, so they clip everything away instead of describing a
  // flipped rectangle.
  cairo_rectangle(m->cr.get(), rect.X, rect.Y, std::max<REAL>(rect.Width, 0), std::max<REAL>(rect.Height, 0));
  cairo_clip(m->cr.get());
  return Ok;
}

Status Graphics::SetClip(const GraphicsPath* path, CombineMode mode) {
  if (!m->cr) return WrongState;
  if (path == nullptr) return InvalidParameter;
  if (mode != CombineModeReplace && mode != CombineModeIntersect) return NotImplemented;
  if (mode == CombineModeReplace) m->ApplyBaseClip();
  cairo_new_path(m->cr.get());
  detail::AppendPath(m->cr.get(), *path);
  // The path's own fill mode decides which areas are inside, so overlapping even-odd figures can
  // leave holes in the clip.
  cairo_set_fill_rule(m->cr.get(),
                      path->GetFillMode() == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
  cairo_clip(m->cr.get());
  return Ok;
}

Status Graphics::ResetClip() {
  if (!m->cr) return WrongState;
  m->ApplyBaseClip();
  return Ok;
}

Status Graphics::GetClipBounds(RectF* rect) const {
  if (!m->cr) return WrongState;
  if (rect == nullptr) return InvalidParameter;
  double x1, y1, x2, y2;
  // The extents come back in the current user coordinates, so after a transform the bounds are in
  // the caller's world units.
  cairo_clip_extents(m->cr.get(), &x1, &y1, &x2, &y2);
  *rect = RectF(static_cast<REAL>(x1), static_cast<REAL>(y1), static_cast<REAL>(x2 - x1), static_cast<REAL>(y2 - y1));
  return Ok;
}

Status Graphics::GetClipBounds(Rect* rect) const {
  if (rect == nullptr) return InvalidParameter;
  RectF r;
  const Status s = GetClipBounds(&r);
  if (s != Ok) return s;
  // The bounds are rounded outward to whole pixels: 1.5 ... 4.5 becomes left 1, width 4.
  const int left = static_cast<int>(std::floor(r.X)), top = static_cast<int>(std::floor(r.Y));
  *rect = Rect(left, top, static_cast<int>(std::ceil(r.GetRight())) - left,
               static_cast<int>(std::ceil(r.GetBottom())) - top);
  return Ok;
}

BOOL Graphics::IsClipEmpty() const {
  RectF r;
  // A failed query counts as an empty clip, as does a zero-area bounds.
  return GetClipBounds(&r) != Ok || r.IsEmptyArea();
}

Status Graphics::Clear(const Color& color) {
  if (!m->cr) return WrongState;
  cairo_t* c = m->cr.get();
  cairo_save(c);
  // The SOURCE operator replaces every pixel, alpha included, within the current clip, whatever
  // the compositing mode; save and restore keep the operator and source from affecting later
  // calls.
  cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
  detail::SetSourceColor(c, color);
  cairo_paint(c);
  cairo_restore(c);
  return Ok;
}

Status Graphics::FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height) {
  return m->Fill(brush, [&](cairo_t* c) { cairo_rectangle(c, x, y, width, height); });
}

Status Graphics::FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height) {
  return FillRectangle(brush, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width),
                       static_cast<REAL>(height));
}

Status Graphics::FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height) {
  // A degenerate ellipse draws nothing, yet it still reports WrongState when there is no context,
  // like the other calls.
  if (width <= 0 || height <= 0) return m->cr ? Ok : WrongState;
  GraphicsPath path;
  path.AddEllipse(x, y, width, height);
  return FillPath(brush, &path);
}

Status Graphics::FillEllipse(const Brush* brush, INT x, INT y, INT width, INT height) {
  return FillEllipse(brush, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width),
                     static_cast<REAL>(height));
}

Status Graphics::FillPolygon(const Brush* brush, const PointF* points, INT count) {
  GraphicsPath path;
  if (path.AddPolygon(points, count) != Ok) return InvalidParameter;
  return FillPath(brush, &path);
}

Status Graphics::FillPolygon(const Brush* brush, const Point* points, INT count) {
  // The integer points are copied to floats and passed to the float overload, where AddPolygon
  // decides whether the count is usable.
  if (points == nullptr || count < 0) return InvalidParameter;
  std::vector<PointF> converted;
  for (INT i = 0; i < count; ++i)
    converted.emplace_back(static_cast<REAL>(points[i].X), static_cast<REAL>(points[i].Y));
  return FillPolygon(brush, converted.data(), count);
}

// The path's fill mode selects the cairo fill rule, and a null path is rejected before the context
// is checked.
Status Graphics::FillPath(const Brush* brush, const GraphicsPath* path) {
  if (path == nullptr) return InvalidParameter;
  return m->Fill(
      brush, [&](cairo_t* c) { detail::AppendPath(c, *path); },
      path->GetFillMode() == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
}

Status Graphics::DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
  return m->Stroke(pen, [&](cairo_t* c) {
    cairo_move_to(c, x1, y1);
    cairo_line_to(c, x2, y2);
  });
}

Status Graphics::DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2) {
  return DrawLine(pen, static_cast<REAL>(x1), static_cast<REAL>(y1), static_cast<REAL>(x2), static_cast<REAL>(y2));
}

Status Graphics::DrawLines(const Pen* pen, const PointF* points, INT count) {
  // At least two points are needed to form a segment; the points are joined in order and the
  // figure is left open.
  if (points == nullptr || count < 2) return InvalidParameter;
  return m->Stroke(pen, [&](cairo_t* c) {
    cairo_move_to(c, points[0].X, points[0].Y);
    for (INT i = 1; i < count; ++i) cairo_line_to(c, points[i].X, points[i].Y);
  });
}

Status Graphics::DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height) {
  return m->Stroke(pen, [&](cairo_t* c) { cairo_rectangle(c, x, y, width, height); });
}

Status Graphics::DrawRectangle(const Pen* pen, INT x, INT y, INT width, INT height) {
  return DrawRectangle(pen, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width),
                       static_cast<REAL>(height));
}

Status Graphics::DrawEllipse(const Pen* pen, REAL x, REAL y, REAL width, REAL height) {
  // A degenerate ellipse draws nothing; the shape is built as a path so that it is stroked with
  // the same pen settings as other paths.
  if (width <= 0 || height <= 0) return m->cr ? Ok : WrongState;
  GraphicsPath path;
  path.AddEllipse(x, y, width, height);
  return DrawPath(pen, &path);
}

Status Graphics::DrawEllipse(const Pen* pen, INT x, INT y, INT width, INT height) {
  return DrawEllipse(pen, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width),
                     static_cast<REAL>(height));
}

Status Graphics::DrawArc(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle) {
  GraphicsPath path;
  // An arc that the path rejects gives InvalidParameter, whatever status the path returned.
  if (path.AddArc(x, y, width, height, startAngle, sweepAngle) != Ok) return InvalidParameter;
  return DrawPath(pen, &path);
}

Status Graphics::DrawPolygon(const Pen* pen, const PointF* points, INT count) {
  GraphicsPath path;
  if (path.AddPolygon(points, count) != Ok) return InvalidParameter;
  return DrawPath(pen, &path);
}

Status Graphics::DrawPath(const Pen* pen, const GraphicsPath* path) {
  if (path == nullptr) return InvalidParameter;
  return m->Stroke(pen, [&](cairo_t* c) { detail::AppendPath(c, *path); });
}

Status Graphics::DrawImage(Image* image, INT x, INT y) {
  return DrawImage(image, static_cast<REAL>(x), static_cast<REAL>(y));
}

Status Graphics::DrawImage(Image* image, REAL x, REAL y) {
  if (image == nullptr) return InvalidParameter;
  // The whole image is drawn at its own pixel size.
  const double w = image->GetWidth(), h = image->GetHeight();
  return m->DrawImage(image, x, y, w, h, 0, 0, w, h, nullptr);
}

Status Graphics::DrawImage(Image* image, INT x, INT y, INT width, INT height) {
  return DrawImage(image, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width),
                   static_cast<REAL>(height));
}

Status Graphics::DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height) {
  if (image == nullptr) return InvalidParameter;
  return m->DrawImage(image, x, y, width, height, 0, 0, image->GetWidth(), image->GetHeight(), nullptr);
}

Status Graphics::DrawImage(Image* image, INT x, INT y, INT srcX, INT srcY, INT srcWidth, INT srcHeight, Unit srcUnit) {
  return DrawImage(image, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(srcX),
                   static_cast<REAL>(srcY), static_cast<REAL>(srcWidth), static_cast<REAL>(srcHeight), srcUnit);
}

Status Graphics::DrawImage(Image* image, REAL x, REAL y, REAL srcX, REAL srcY, REAL srcWidth, REAL srcHeight,
                           Unit /*srcUnit*/) {
  // The destination takes the source rectangle's size, so the part is copied unscaled; the unit is
  // not used.
  return m->DrawImage(image, x, y, srcWidth, srcHeight, srcX, srcY, srcWidth, srcHeight, nullptr);
}

Status Graphics::DrawImage(Image* image, const Rect& destRect, INT srcX, INT srcY, INT srcWidth, INT srcHeight,
                           Unit srcUnit, const ImageAttributes* attributes, void* callback, void* callbackData) {
  return DrawImage(image, RectF(destRect), static_cast<REAL>(srcX), static_cast<REAL>(srcY),
                   static_cast<REAL>(srcWidth), static_cast<REAL>(srcHeight), srcUnit, attributes, callback,
                   callbackData);
}

Status Graphics::DrawImage(Image* image, const RectF& destRect, REAL srcX, REAL srcY, REAL srcWidth, REAL srcHeight,
                           Unit /*srcUnit*/, const ImageAttributes* attributes, void* /*callback*/,
                           void* /*callbackData*/) {
  // The source unit and the callback arguments are not used; only the attributes affect the
  // drawing.
  return m->DrawImage(image, destRect.X, destRect.Y, destRect.Width, destRect.Height, srcX, srcY, srcWidth, srcHeight,
                      attributes);
}

Status Graphics::DrawString(const wchar_t* text, INT length, const Font* font, const RectF& layoutRect,
                            const StringFormat* format, const Brush* brush) {
  if (!m->cr) return WrongState;
  if (text == nullptr || font == nullptr || brush == nullptr) return InvalidParameter;
  // With no layout width the text is laid out as a single unwrapped run from the origin.
  const detail::TextFormat f = m->TextFormatOf(format, layoutRect.Width > 0);
  // Clipping to the layout rectangle needs both a width and a height above zero and the NoClip
  // flag clear; the point overloads therefore never clip.
  const bool clip = (format == nullptr || (format->GetFormatFlags() & StringFormatFlagsNoClip) == 0) &&
                    layoutRect.Width > 0 && layoutRect.Height > 0;
  cairo_t* c = m->cr.get();
  // Save and restore undo the layout clip, the operator and the brush source, so they do not
  // affect later drawing.
  cairo_save(c);
  if (clip) {
    cairo_new_path(c);
    cairo_rectangle(c, layoutRect.X, layoutRect.Y, layoutRect.Width, layoutRect.Height);
    cairo_clip(c);
  }
  cairo_set_operator(c, m->compositing == CompositingModeSourceCopy ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
  // An unknown brush type draws no text and yields InvalidParameter, but the clip is still undone.
  const bool known = m->SetBrush(brush);
  if (known) {
    detail::TextEngine::Instance().Draw(c, TextOf(text, length), SpecOf(*font), f, layoutRect.X, layoutRect.Y,
                                        layoutRect.Width, layoutRect.Height);
  }
  cairo_restore(c);
  return known ? Ok : InvalidParameter;
}

Status Graphics::DrawString(const wchar_t* text, INT length, const Font* font, const PointF& origin,
                            const Brush* brush) {
  // The point overloads pass a zero-size rectangle: no wrapping, no clipping, and alignment
  // relative to the origin.
  return DrawString(text, length, font, RectF(origin.X, origin.Y, 0, 0), nullptr, brush);
}

Status Graphics::DrawString(const wchar_t* text, INT length, const Font* font, const PointF& origin,
                            const StringFormat* format, const Brush* brush) {
  return DrawString(text, length, font, RectF(origin.X, origin.Y, 0, 0), format, brush);
}

Status Graphics::MeasureString(const wchar_t* text, INT length, const Font* font, const RectF& layoutRect,
                               const StringFormat* format, RectF* boundingBox, INT* codepointsFitted,
                               INT* linesFilled) const {
  // Measuring needs no drawing context, so it works even when the Graphics has no target.
  if (text == nullptr || font == nullptr || boundingBox == nullptr) return InvalidParameter;
  const std::wstring_view shown = TextOf(text, length);
  const detail::TextBox box =
      detail::TextEngine::Instance().Place(shown, SpecOf(*font), m->TextFormatOf(format, layoutRect.Width > 0),
                                           layoutRect.X, layoutRect.Y, layoutRect.Width, layoutRect.Height);
  *boundingBox = RectF(static_cast<REAL>(box.x), static_cast<REAL>(box.y), static_cast<REAL>(box.width),
                       static_cast<REAL>(box.height));
  // The count reported is the full length of the text in wchar_t units, as given, not the number
  // of units that fit in the layout rectangle.
  if (codepointsFitted != nullptr) *codepointsFitted = static_cast<INT>(shown.size());
  if (linesFilled != nullptr) *linesFilled = box.lines;
  return Ok;
}

Status Graphics::MeasureString(const wchar_t* text, INT length, const Font* font, const RectF& layoutRect,
                               RectF* boundingBox) const {
  return MeasureString(text, length, font, layoutRect, nullptr, boundingBox);
}

Status Graphics::MeasureString(const wchar_t* text, INT length, const Font* font, const PointF& origin,
                               RectF* boundingBox) const {
  return MeasureString(text, length, font, RectF(origin.X, origin.Y, 0, 0), nullptr, boundingBox);
}

Status Graphics::MeasureString(const wchar_t* text, INT length, const Font* font, const PointF& origin,
                               const StringFormat* format, RectF* boundingBox) const {
  return MeasureString(text, length, font, RectF(origin.X, origin.Y, 0, 0), format, boundingBox);
}

// The layout area is placed at (0, 0), so only the size of the resulting box is passed back.
Status Graphics::MeasureString(const wchar_t* text, INT length, const Font* font, const SizeF& layoutArea,
                               const StringFormat* format, SizeF* size, INT* codepointsFitted,
                               INT* linesFilled) const {
  if (size == nullptr) return InvalidParameter;
  RectF box;
  const Status s = MeasureString(text, length, font, RectF(0, 0, layoutArea.Width, layoutArea.Height), format, &box,
                                 codepointsFitted, linesFilled);
  if (s == Ok) *size = SizeF(box.Width, box.Height);
  return s;
}

}  // namespace gfx
