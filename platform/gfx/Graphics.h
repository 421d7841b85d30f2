// GDI+-style Graphics: draws on a device context (its origin and clip apply), on a Surface, or on
// an Image (its active frame).  Fills and lines take brushes and pens with straight ARGB colours
// and blend them correctly into the premultiplied pixels.
//
// Defaults as in GDI+: no anti-aliasing for shapes (SmoothingModeDefault), anti-aliased text
// (TextRenderingHintSystemDefault), bilinear image scaling, pixel centres at whole coordinates
// (see PixelOffsetMode), source-over compositing.  Coordinates are pixels.  A Graphics must not
// outlive its target, and its DC's surface must not be resized while it exists.
#pragma once

#include <memory>

#include "platform/gfx/Brush.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/GdiplusTypes.h"
#include "platform/gfx/GraphicsPath.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageAttributes.h"
#include "platform/gfx/Pen.h"
#include "platform/gfx/StringFormat.h"
#include "platform/gfx/Surface.h"

namespace gfx {

class Graphics {
 public:
  explicit Graphics(HDC dc);
  explicit Graphics(Surface* surface);
  explicit Graphics(Image* image);
  static Graphics* FromHDC(HDC dc) { return new Graphics(dc); }
  static Graphics* FromImage(Image* image) { return new Graphics(image); }
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  // WrongState (for every call) when the target has no pixels: a DC without a surface or
  // bitmap, an empty image.
  Status GetLastStatus() const;

  Status SetSmoothingMode(SmoothingMode mode);  // AntiAlias, AntiAlias8x8 and HighQuality smooth
  SmoothingMode GetSmoothingMode() const;
  Status SetTextRenderingHint(TextRenderingHint hint);  // SingleBitPerPixel* draw aliased text
  TextRenderingHint GetTextRenderingHint() const;
  Status SetInterpolationMode(InterpolationMode mode);
  InterpolationMode GetInterpolationMode() const;
  Status SetPixelOffsetMode(PixelOffsetMode mode);
  PixelOffsetMode GetPixelOffsetMode() const;
  Status SetCompositingMode(CompositingMode mode);
  CompositingMode GetCompositingMode() const;
  REAL GetDpiX() const { return 96; }
  REAL GetDpiY() const { return 96; }

  // The world transform (applied after any earlier transform, as GDI+'s MatrixOrderPrepend).
  Status TranslateTransform(REAL dx, REAL dy);
  Status ScaleTransform(REAL sx, REAL sy);
  Status RotateTransform(REAL degrees);
  Status ResetTransform();

  // Clipping in world coordinates, always within the clip of the DC the Graphics was made on.
  // Replace and Intersect are supported (NotImplemented for the other modes).
  Status SetClip(const RectF& rect, CombineMode mode = CombineModeReplace);
  Status SetClip(const Rect& rect, CombineMode mode = CombineModeReplace) { return SetClip(RectF(rect), mode); }
  Status SetClip(const GraphicsPath* path, CombineMode mode = CombineModeReplace);
  Status IntersectClip(const RectF& rect) { return SetClip(rect, CombineModeIntersect); }
  Status IntersectClip(const Rect& rect) { return SetClip(RectF(rect), CombineModeIntersect); }
  Status ResetClip();
  Status GetClipBounds(RectF* rect) const;
  Status GetClipBounds(Rect* rect) const;
  BOOL IsClipEmpty() const;

  // Fills the clip area with the colour (replacing what is there).
  Status Clear(const Color& color);

  Status FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height);
  Status FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height);
  Status FillRectangle(const Brush* brush, const RectF& rect) { return FillRectangle(brush, rect.X, rect.Y, rect.Width, rect.Height); }
  Status FillRectangle(const Brush* brush, const Rect& rect) { return FillRectangle(brush, rect.X, rect.Y, rect.Width, rect.Height); }
  Status FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height);
  Status FillEllipse(const Brush* brush, INT x, INT y, INT width, INT height);
  Status FillEllipse(const Brush* brush, const RectF& rect) { return FillEllipse(brush, rect.X, rect.Y, rect.Width, rect.Height); }
  Status FillEllipse(const Brush* brush, const Rect& rect) { return FillEllipse(brush, rect.X, rect.Y, rect.Width, rect.Height); }
  Status FillPolygon(const Brush* brush, const PointF* points, INT count);
  Status FillPolygon(const Brush* brush, const Point* points, INT count);
  Status FillPath(const Brush* brush, const GraphicsPath* path);

  Status DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
  Status DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2);
  Status DrawLine(const Pen* pen, const PointF& a, const PointF& b) { return DrawLine(pen, a.X, a.Y, b.X, b.Y); }
  Status DrawLine(const Pen* pen, const Point& a, const Point& b) { return DrawLine(pen, a.X, a.Y, b.X, b.Y); }
  Status DrawLines(const Pen* pen, const PointF* points, INT count);
  Status DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height);
  Status DrawRectangle(const Pen* pen, INT x, INT y, INT width, INT height);
  Status DrawRectangle(const Pen* pen, const RectF& rect) { return DrawRectangle(pen, rect.X, rect.Y, rect.Width, rect.Height); }
  Status DrawRectangle(const Pen* pen, const Rect& rect) { return DrawRectangle(pen, rect.X, rect.Y, rect.Width, rect.Height); }
  Status DrawEllipse(const Pen* pen, REAL x, REAL y, REAL width, REAL height);
  Status DrawEllipse(const Pen* pen, INT x, INT y, INT width, INT height);
  Status DrawEllipse(const Pen* pen, const RectF& rect) { return DrawEllipse(pen, rect.X, rect.Y, rect.Width, rect.Height); }
  Status DrawEllipse(const Pen* pen, const Rect& rect) { return DrawEllipse(pen, rect.X, rect.Y, rect.Width, rect.Height); }
  Status DrawArc(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
  Status DrawPolygon(const Pen* pen, const PointF* points, INT count);
  Status DrawPath(const Pen* pen, const GraphicsPath* path);

  // Images: the active frame, at its own size or scaled into the destination; a source
  // rectangle picks a part (source units are pixels whatever srcUnit says).  Image attributes
  // apply their colour matrix (a constant alpha costs nothing extra).
  Status DrawImage(Image* image, INT x, INT y);
  Status DrawImage(Image* image, REAL x, REAL y);
  Status DrawImage(Image* image, const Point& point) { return DrawImage(image, point.X, point.Y); }
  Status DrawImage(Image* image, const PointF& point) { return DrawImage(image, point.X, point.Y); }
  Status DrawImage(Image* image, INT x, INT y, INT width, INT height);
  Status DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height);
  Status DrawImage(Image* image, const Rect& rect) { return DrawImage(image, rect.X, rect.Y, rect.Width, rect.Height); }
  Status DrawImage(Image* image, const RectF& rect) { return DrawImage(image, rect.X, rect.Y, rect.Width, rect.Height); }
  Status DrawImage(Image* image, INT x, INT y, INT srcX, INT srcY, INT srcWidth, INT srcHeight, Unit srcUnit);
  Status DrawImage(Image* image, REAL x, REAL y, REAL srcX, REAL srcY, REAL srcWidth, REAL srcHeight, Unit srcUnit);
  Status DrawImage(Image* image, const Rect& destRect, INT srcX, INT srcY, INT srcWidth, INT srcHeight, Unit srcUnit,
                   const ImageAttributes* attributes = nullptr, void* callback = nullptr, void* callbackData = nullptr);
  Status DrawImage(Image* image, const RectF& destRect, REAL srcX, REAL srcY, REAL srcWidth, REAL srcHeight,
                   Unit srcUnit, const ImageAttributes* attributes = nullptr, void* callback = nullptr,
                   void* callbackData = nullptr);

  // Text (length -1 = up to the terminating zero) in a layout rectangle: wrapped at its width
  // unless StringFormatFlagsNoWrap, aligned by the format, trimmed as it says, clipped to the
  // rectangle unless StringFormatFlagsNoClip.  A rectangle of width or height 0 leaves that
  // direction unlimited (as drawing at a point: alignment is about the point).  A null format
  // is the default format.
  Status DrawString(const wchar_t* text, INT length, const Font* font, const RectF& layoutRect,
                    const StringFormat* format, const Brush* brush);
  Status DrawString(const wchar_t* text, INT length, const Font* font, const PointF& origin, const Brush* brush);
  Status DrawString(const wchar_t* text, INT length, const Font* font, const PointF& origin,
                    const StringFormat* format, const Brush* brush);
  // The rectangle the text would cover if drawn so.  codepointsFitted is the text's length
  // (also when an ellipsis cuts it); linesFilled the number of lines.
  Status MeasureString(const wchar_t* text, INT length, const Font* font, const RectF& layoutRect,
                       const StringFormat* format, RectF* boundingBox, INT* codepointsFitted = nullptr,
                       INT* linesFilled = nullptr) const;
  Status MeasureString(const wchar_t* text, INT length, const Font* font, const RectF& layoutRect,
                       RectF* boundingBox) const;
  Status MeasureString(const wchar_t* text, INT length, const Font* font, const PointF& origin,
                       RectF* boundingBox) const;
  Status MeasureString(const wchar_t* text, INT length, const Font* font, const PointF& origin,
                       const StringFormat* format, RectF* boundingBox) const;
  Status MeasureString(const wchar_t* text, INT length, const Font* font, const SizeF& layoutArea,
                       const StringFormat* format, SizeF* size, INT* codepointsFitted = nullptr,
                       INT* linesFilled = nullptr) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m;
};

}  // namespace gfx
