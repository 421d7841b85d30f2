/*
 * Wraps the image, GDI and GDI+ calls that controls draw with. Images are loaded from files or
 * through MResource, and icons are built from decoded pixels. Nine-grid frames are split into up
 * to nine DrawPart calls after their margins are fitted. Fills, gradients, rounded paths and text
 * each save the DC or Graphics state they change and restore it before returning. The transitions
 * blend one DC's pixels into another's, either one line at a time through AlphaBlend or one pixel
 * at a time on the DC surfaces.
 */
#include "tessel/core/MRender.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/os/TextConvert.h"
#include "platform/window/Icon.h"
#include "tessel/core/MResource.h"

namespace Tessel {

gfx::Image* MRender::LoadImageFromFile(const CString& path) {
  // An empty path gives null without asking the decoder.
  if (path.empty()) return nullptr;
  return gfx::Image::FromFile(path.c_str());
}

gfx::Image* MRender::LoadImageFromFileEx(const CString& path, int width, int height) {
  // The unique_ptr frees the decoded original once a thumbnail copy has been made from it, and
  // also on every early return.
  std::unique_ptr<gfx::Image> image(LoadImageFromFile(path));
  if (!image) return nullptr;
  // Either dimension zero or negative keeps the image at its own size and hands ownership to the
  // caller.
  if (width <= 0 || height <= 0) return image.release();
  return image->GetThumbnailImage(static_cast<unsigned>(width), static_cast<unsigned>(height));
}

gfx::Image* MRender::LoadImageFromIDResource(unsigned id, const CString& type, HINSTANCE module) {
  return MResource::LoadImage(module, id, type).release();
}

HICON MRender::LoadIconFromFile(const CString& path) {
  std::unique_ptr<gfx::Image> image(LoadImageFromFile(path));
  // A zero-sized image would give an empty bitmap that no icon can be built from.
  if (!image || image->GetWidth() == 0 || image->GetHeight() == 0) return nullptr;
  // Drawing into a fresh bitmap converts any source format, palette or frame layout to plain
  // pixels that can be locked as 32bpp ARGB.
  gfx::Bitmap bitmap(static_cast<int>(image->GetWidth()), static_cast<int>(image->GetHeight()));
  {
    gfx::Graphics g(&bitmap);
    g.DrawImage(image.get(), 0, 0);
  }
  gfx::BitmapData data;
  // A failed lock gives null; the unique_ptr still frees the decoded image.
  if (bitmap.LockBits(nullptr, gfx::ImageLockModeRead, gfx::PixelFormat32bppARGB, &data) != gfx::Ok) return nullptr;
  // The pixels are packed as Width × Height with no padding, which CreateIconFromPixels receives
  // as a plain array.
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(data.Width) * data.Height);
  for (unsigned y = 0; y < data.Height; ++y) {
    // Rows are copied one at a time because Stride is the byte distance between rows, which may be
    // larger than Width × 4.
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(data.Scan0) +
                                                             static_cast<std::size_t>(y) * data.Stride);
    std::copy(row, row + data.Width, pixels.begin() + static_cast<std::ptrdiff_t>(y) * data.Width);
  }
  // Unlocking happens before the icon is created, so the bitmap is released even though only the
  // copied vector is used afterwards.
  bitmap.UnlockBits(&data);
  return plat::CreateIconFromPixels(static_cast<int>(data.Width), static_cast<int>(data.Height), pixels.data());
}

namespace {

void DrawPart(gfx::Graphics& g, gfx::Image* image, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh) {
  // Parts of zero size are skipped: a zero margin removes its corners and edges, and margins that
  // fill the whole width leave no centre.
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  g.DrawImage(image, gfx::Rect(dx, dy, dw, dh), sx, sy, sw, sh, gfx::UnitPixel);
}

}  // namespace

void MRender::DrawImageFrame(gfx::Graphics& g, gfx::Image* image, const CRect& dest, int srcX, int srcY, int srcW,
                             int srcH, int corner) {
  // One margin on all four sides; for example corner 4 on a 20 × 20 source keeps 4 × 4 corners and
  // a 12 × 12 centre.
  DrawImageFrameMID(g, image, dest, srcX, srcY, srcW, srcH, corner, corner, corner, corner);
}

void MRender::DrawImageFrameMID(gfx::Graphics& g, gfx::Image* image, const CRect& dest, int srcX, int srcY, int srcW,
                                int srcH, int left, int top, int right, int bottom) {
  // With no image, an empty destination or an empty source rectangle, nothing is drawn.
  if (image == nullptr || dest.IsRectEmpty() || srcW <= 0 || srcH <= 0) return;
  // Margins larger than the source or the destination would overlap: shrink them to fit both.
  auto fit = [](int& a, int& b, int limit) {
    a = std::max(a, 0);
    b = std::max(b, 0);
    // Margins are scaled in proportion. For example left 10 and right 10 with a limit of 12 give a
    // total of 20, then left = 10 × 12 / 20 = 6 and right = 12 − 6 = 6.
    if (a + b > limit) {
      const int total = a + b;
      a = total > 0 ? a * limit / total : 0;
      b = limit - a;
    }
  };
  // Each limit is the smaller of the source and destination sizes, so the middle widths below are
  // never negative, in either the source or the destination.
  fit(left, right, std::min(srcW, dest.Width()));
  fit(top, bottom, std::min(srcH, dest.Height()));
  const int dx = dest.left, dy = dest.top, dw = dest.Width(), dh = dest.Height();
  // The middle spans are what the margins leave: a 30-wide source with margins 4 and 4 has a
  // 22-wide middle that stretches over the destination's middle.
  const int midSW = srcW - left - right, midSH = srcH - top - bottom;
  const int midDW = dw - left - right, midDH = dh - top - bottom;
  // Corners unscaled, edges stretched along their length, the centre both ways.
  DrawPart(g, image, dx, dy, left, top, srcX, srcY, left, top);
  DrawPart(g, image, dx, dy + top, left, midDH, srcX, srcY + top, left, midSH);
  DrawPart(g, image, dx, dy + dh - bottom, left, bottom, srcX, srcY + srcH - bottom, left, bottom);
  DrawPart(g, image, dx + left, dy, midDW, top, srcX + left, srcY, midSW, top);
  DrawPart(g, image, dx + dw - right, dy, right, top, srcX + srcW - right, srcY, right, top);
  DrawPart(g, image, dx + dw - right, dy + top, right, midDH, srcX + srcW - right, srcY + top, right, midSH);
  DrawPart(g, image, dx + dw - right, dy + dh - bottom, right, bottom, srcX + srcW - right, srcY + srcH - bottom, right,
           bottom);
  DrawPart(g, image, dx + left, dy + dh - bottom, midDW, bottom, srcX + left, srcY + srcH - bottom, midSW, bottom);
  DrawPart(g, image, dx + left, dy + top, midDW, midDH, srcX + left, srcY + top, midSW, midSH);
}

HBITMAP MRender::CreateARGB32Bitmap(HDC dc, int width, int height, unsigned char** bits) {
  gfx::BITMAPINFO info;
  // 40 is the size of a BITMAPINFOHEADER.
  info.bmiHeader.biSize = 40;
  info.bmiHeader.biWidth = width;
  // A positive biHeight is passed straight through; the row order this gives on this platform is
  // the one the header describes.
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = gfx::BI_RGB;
  void* pixels = nullptr;
  HBITMAP bitmap = gfx::CreateDIBSection(dc, &info, gfx::DIB_RGB_COLORS, &pixels, nullptr, 0);
  // The out pointer is written only when the caller asks for it, so bits may be null.
  if (bits != nullptr) *bits = static_cast<unsigned char*>(pixels);
  return bitmap;
}

void MRender::FillSolidRect(HDC& dc, const plat::RECT* rect, COLORREF color) {
  if (dc == nullptr || rect == nullptr) return;
  // ExtTextOutW with ETO_OPAQUE and no characters fills the rectangle with the background colour.
  // The old colour is put back afterwards so later text on the DC is not affected.
  const COLORREF old = gfx::SetBkColor(dc, color);
  gfx::ExtTextOutW(dc, 0, 0, gfx::ETO_OPAQUE, rect, nullptr, 0, nullptr);
  gfx::SetBkColor(dc, old);
}

void MRender::FillSolidRect(HDC& dc, int x, int y, int width, int height, COLORREF color) {
  // The rectangle's right and bottom edges are x + width and y + height, which is the form RECT
  // uses.
  const plat::RECT r{x, y, x + width, y + height};
  FillSolidRect(dc, &r, color);
}

void MRender::DrawColor(HDC dc, const plat::RECT& rect, ARGB color) {
  // Any value below 0x01000000 has an alpha byte of 0 and would draw nothing visible.
  if (dc == nullptr || color < 0x01000000u) return;
  gfx::Graphics g(dc);
  gfx::SolidBrush brush{gfx::Color(color)};
  g.FillRectangle(&brush, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

void MRender::DrawGradient(HDC dc, const plat::RECT& rect, ARGB from, ARGB to, bool vertical, int /*steps*/) {
  // GradientFill is always there, so the banded fallback for its absence is not needed.
  const CRect r(rect);
  if (dc == nullptr || r.IsRectEmpty()) return;
  // Only the mean of the two alphas is used. For example 0xFF and 0x80 give (255 + 128) / 2 = 191,
  // which takes the blended path below.
  const unsigned meanAlpha = ((from >> 24) + (to >> 24)) / 2;
  if (meanAlpha == 0) return;
  auto vertex = [](int x, int y, ARGB c) {
    gfx::TRIVERTEX v;
    v.x = x;
    v.y = y;
    // Each 8-bit channel becomes the high byte of a 16-bit COLOR16, so 0xAB becomes 0xAB00. The
    // vertex alpha is fixed because transparency is applied through AlphaBlend instead.
    v.Red = static_cast<gfx::COLOR16>((c >> 16 & 0xFF) << 8);
    v.Green = static_cast<gfx::COLOR16>((c >> 8 & 0xFF) << 8);
    v.Blue = static_cast<gfx::COLOR16>((c & 0xFF) << 8);
    v.Alpha = 0xFF00;
    return v;
  };
  const gfx::GRADIENT_RECT mesh{0, 1};
  const DWORD mode = vertical ? gfx::GRADIENT_FILL_RECT_V : gfx::GRADIENT_FILL_RECT_H;
  // When the mean alpha is 255 the gradient is drawn straight onto the DC, with no offscreen copy.
  if (meanAlpha >= 255) {
    gfx::TRIVERTEX v[2] = {vertex(r.left, r.top, from), vertex(r.right, r.bottom, to)};
    gfx::GradientFill(dc, v, 2, &mesh, 1, mode);
    return;
  }
  HDC mem = gfx::CreateCompatibleDC(dc);
  HBITMAP bitmap = gfx::CreateCompatibleBitmap(dc, r.Width(), r.Height());
  HBITMAP old = gfx::SelectObject(mem, bitmap);
  // The offscreen bitmap is only as large as the rectangle, so its gradient runs from the bitmap's
  // own origin.
  gfx::TRIVERTEX v[2] = {vertex(0, 0, from), vertex(r.Width(), r.Height(), to)};
  gfx::GradientFill(mem, v, 2, &mesh, 1, mode);
  gfx::BLENDFUNCTION blend;
  // The whole gradient is blended with one constant alpha, the mean of the two alphas.
  blend.SourceConstantAlpha = static_cast<plat::BYTE>(meanAlpha);
  gfx::AlphaBlend(dc, r.left, r.top, r.Width(), r.Height(), mem, 0, 0, r.Width(), r.Height(), blend);
  // The old bitmap is selected back before DeleteObject, because GDI will not delete a bitmap that
  // is still selected into a DC.
  gfx::SelectObject(mem, old);
  gfx::DeleteObject(bitmap);
  gfx::DeleteDC(mem);
}

void MRender::AddRoundRectPath(gfx::GraphicsPath& path, float x, float y, float width, float height, float radius) {
  // The arc diameter is capped by the width and the height. For example radius 10 in a 15 × 40 box
  // gives d = 15, which makes fully rounded ends.
  const float d = std::min({radius * 2, width, height});
  // A zero or negative radius, width or height gives a plain rectangle.
  if (d <= 0) {
    path.AddRectangle(gfx::RectF(x, y, width, height));
    return;
  }
  // The arcs run clockwise from the top-left corner at 180°, and GDI+ joins consecutive arcs with
  // straight edges.
  path.AddArc(x, y, d, d, 180, 90);
  path.AddArc(x + width - d, y, d, d, 270, 90);
  path.AddArc(x + width - d, y + height - d, d, d, 0, 90);
  path.AddArc(x, y + height - d, d, d, 90, 90);
  path.CloseFigure();
}

void MRender::DrawRoundRectange(gfx::Graphics& g, int x, int y, int width, int height, int radius, gfx::Color fill) {
  // The pen arguments are placeholders, since outline false means DrawPath is never reached.
  DrawRoundRectange(g, x, y, width, height, radius, fill, 0, gfx::Color(0u), false);
}

void MRender::DrawRoundRectange(gfx::Graphics& g, int x, int y, int width, int height, int radius, gfx::Color fill,
                                float penWidth, gfx::Color pen) {
  DrawRoundRectange(g, x, y, width, height, radius, fill, penWidth, pen, true);
}

void MRender::DrawRoundRectange(gfx::Graphics& g, int x, int y, int width, int height, int radius, gfx::Color fill,
                                float penWidth, gfx::Color pen, bool outline) {
  // Non-positive sizes draw nothing and leave the smoothing mode untouched.
  if (width <= 0 || height <= 0) return;
  gfx::GraphicsPath path;
  AddRoundRectPath(path, static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                   static_cast<float>(height), static_cast<float>(radius));
  // Antialiasing is turned on only while this shape is drawn; the caller's mode is restored at the
  // end.
  const gfx::SmoothingMode oldMode = g.GetSmoothingMode();
  g.SetSmoothingMode(gfx::SmoothingModeAntiAlias);
  if (fill.GetA() != 0) {
    gfx::SolidBrush brush(fill);
    g.FillPath(&brush, &path);
  }
  // An outline needs the flag, a positive width and a pen colour that is not fully transparent.
  if (outline && penWidth > 0 && pen.GetA() != 0) {
    gfx::Pen p(pen, penWidth);
    g.DrawPath(&p, &path);
  }
  g.SetSmoothingMode(oldMode);
}

int MRender::DrawTextW(HDC dc, CRect& rect, const wchar_t* text, COLORREF color, HFONT font, unsigned format) {
  if (dc == nullptr || text == nullptr) return 0;
  const int oldMode = gfx::SetBkMode(dc, gfx::TRANSPARENT);
  const COLORREF oldColor = gfx::SetTextColor(dc, color);
  // A null font keeps the DC's current font, and only a font that was actually selected is swapped
  // back.
  HFONT oldFont = font != nullptr ? gfx::SelectObject(dc, font) : nullptr;
  // A length of −1 means the text ends at its null terminator. Rect is passed by reference because
  // DrawTextW can write into it, for example with DT_CALCRECT.
  const int result = gfx::DrawTextW(dc, text, -1, rect, format);
  if (font != nullptr) gfx::SelectObject(dc, oldFont);
  gfx::SetTextColor(dc, oldColor);
  gfx::SetBkMode(dc, oldMode);
  return result;
}

namespace {

// A graphics object for measuring only.
gfx::Graphics& MeasuringGraphics() {
  // A 1 × 1 surface is enough because MeasureString only lays text out. Being thread_local, each
  // thread gets its own Graphics object and never shares one.
  thread_local gfx::Surface surface(1, 1);
  thread_local gfx::Graphics graphics(&surface);
  return graphics;
}

}  // namespace

gfx::SizeF MRender::GetTextBounds(const gfx::Font& font, const gfx::StringFormat& format, const CString& text,
                                  float layoutWidth) {
  gfx::RectF box;
  // A layout rectangle of height 0, and of width 0 when layoutWidth is 0, lets MeasureString lay
  // the text out without that limit.
  MeasuringGraphics().MeasureString(text.c_str(), -1, &font, gfx::RectF(0, 0, layoutWidth, 0), &format, &box);
  return gfx::SizeF(box.Width, box.Height);
}

gfx::Size MRender::GetTextBounds(const gfx::Font& font, const gfx::StringFormat& format, const CString& text) {
  const gfx::SizeF s = GetTextBounds(font, format, text, 0);
  // Rounding up keeps the text from being clipped: 12.3 × 7.8 becomes 13 × 8.
  return gfx::Size(static_cast<int>(std::ceil(s.Width)), static_cast<int>(std::ceil(s.Height)));
}

gfx::Size MRender::GetTextBounds(const gfx::Font& font, const CString& text) {
  gfx::StringFormat format;
  return GetTextBounds(font, format, text);
}

CPoint MRender::GetOriginPoint(int width, int height, int contentW, int contentH, unsigned hAlign, unsigned vAlign) {
  CPoint p;
  // Any value other than 1 or 2 keeps x at 0 (left). Content wider than the box gives a negative
  // x; for example box 100, content 120 and centre give −10.
  if (hAlign == 1) {
    p.x = (width - contentW) / 2;
  } else if (hAlign == 2) {
    p.x = width - contentW;
  }
  if (vAlign == 4) {
    p.y = (height - contentH) / 2;
  } else if (vAlign == 8) {
    p.y = height - contentH;
  }
  return p;
}

CPoint MRender::GetOriginPoint(const CRect& rect, int contentW, int contentH, unsigned hAlign, unsigned vAlign) {
  CPoint p = GetOriginPoint(rect.Width(), rect.Height(), contentW, contentH, hAlign, vAlign);
  // The rectangle's origin turns box offsets into window coordinates, and y gets the extra 2
  // pixels.
  p.Offset(rect.left, rect.top + 2);
  return p;
}

namespace {

// Both rectangles are clipped to their common size, so lines and their lengths never exceed the
// smaller one.
int Transition(HDC& dst, HDC& src, const CRect& dstRect, const CRect& srcRect, int from, int to, bool vertical) {
  const int lines =
      vertical ? std::min(dstRect.Height(), srcRect.Height()) : std::min(dstRect.Width(), srcRect.Width());
  // This start value is what is returned when there are no lines at all.
  int alpha = std::clamp(from, 0, 100) * 255 / 100;
  for (int i = 0; i < lines; ++i) {
    // The percentage is interpolated linearly. For example from 0 to 100 over 5 lines gives 0, 25,
    // 50, 75 and 100 %, which become alpha 0, 63, 127, 191 and 255.
    const int percent = lines > 1 ? from + (to - from) * i / (lines - 1) : from;
    alpha = std::clamp(percent, 0, 100) * 255 / 100;
    gfx::BLENDFUNCTION blend;
    blend.SourceConstantAlpha = static_cast<plat::BYTE>(alpha);
    // AC_SRC_ALPHA also applies each source pixel's own alpha, on top of the constant alpha for
    // the line.
    blend.AlphaFormat = gfx::AC_SRC_ALPHA;
    if (vertical) {
      const int w = std::min(dstRect.Width(), srcRect.Width());
      gfx::AlphaBlend(dst, dstRect.left, dstRect.top + i, w, 1, src, srcRect.left, srcRect.top + i, w, 1, blend);
    } else {
      const int h = std::min(dstRect.Height(), srcRect.Height());
      gfx::AlphaBlend(dst, dstRect.left + i, dstRect.top, 1, h, src, srcRect.left + i, srcRect.top, 1, h, blend);
    }
  }
  return alpha;
}

}  // namespace

int MRender::DrawVerticalTransition(HDC& dst, HDC& src, const CRect& dstRect, const CRect& srcRect, int from, int to) {
  return Transition(dst, src, dstRect, srcRect, from, to, true);
}

int MRender::DrawHorizontalTransition(HDC& dst, HDC& src, const CRect& dstRect, const CRect& srcRect, int from,
                                      int to) {
  return Transition(dst, src, dstRect, srcRect, from, to, false);
}

void MRender::DrawRightBottomTransition(HDC& dst, HDC& src, CRect rect, int size, COLORREF color) {
  // The pixels are read and written directly on the surfaces behind the DCs; if either DC has
  // none, nothing is drawn.
  gfx::Surface* d = gfx::GetDCSurface(dst);
  gfx::Surface* s = gfx::GetDCSurface(src);
  if (d == nullptr || s == nullptr || size <= 0) return;
  plat::POINT dOrg{}, sOrg{};
  // The viewport origins turn the logical coordinates of rect into the pixel coordinates of each
  // surface.
  gfx::GetViewportOrgEx(dst, &dOrg);
  gfx::GetViewportOrgEx(src, &sOrg);
  const int x0 = rect.right - size, y0 = rect.bottom - size;
  const std::uint32_t fill = gfx::ToPremultiplied(gfx::Color::FromCOLORREF(color));
  // maxDist is the diagonal of the square: for size 10 it is about 14.14, so a pixel 5 right of
  // and 5 below (x0, y0) is about 7.07 away, which gives keep 0.5.
  const double maxDist = std::sqrt(2.0) * size;
  // Only the part of the corner square that lies inside rect is visited.
  for (int y = std::max(y0, rect.top); y < rect.bottom; ++y) {
    for (int x = std::max(x0, rect.left); x < rect.right; ++x) {
      const int dx = x + dOrg.x, dy = y + dOrg.y, sx = x + sOrg.x, sy = y + sOrg.y;
      // Destination pixels outside the surface are skipped, while a source pixel outside its
      // surface counts as transparent.
      if (dx < 0 || dy < 0 || dx >= d->Width() || dy >= d->Height()) continue;
      std::uint32_t sp = (sx >= 0 && sy >= 0 && sx < s->Width() && sy < s->Height()) ? s->Row(sy)[sx] : 0;
      // Fill is premultiplied like the surface pixels, so it can be mixed with them byte by byte.
      if ((sp >> 24) == 0) sp = fill;
      const double dist = std::hypot(x - x0, y - y0);
      const double keep = std::clamp(1.0 - dist / maxDist, 0.0, 1.0);
      std::uint32_t& dp = d->Row(dy)[dx];
      std::uint32_t out = 0;
      // All four bytes, alpha included, are mixed with the same weight and rounded to the nearest
      // value.
      for (int shift = 0; shift < 32; shift += 8) {
        const double a = (sp >> shift & 0xFF) * keep + (dp >> shift & 0xFF) * (1.0 - keep);
        out |= static_cast<std::uint32_t>(std::lround(a)) << shift;
      }
      dp = out;
    }
  }
}

void MRender::CheckAlphaColor(DWORD& color) {
  // Only the colour bits are tested and the alpha byte is kept, so 0x80000000 becomes 0x80000001.
  if ((color & 0x00FFFFFFu) == 0) color |= 1;
}

HDC MRender::CreateCompatibleDC(HDC dc) {
  return gfx::CreateCompatibleDC(dc);
}
HBITMAP MRender::CreateCompatibleBitmap(HDC dc, int width, int height) {
  return gfx::CreateCompatibleBitmap(dc, width, height);
}
int MRender::BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
  return gfx::BitBlt(dst, x, y, width, height, src, srcX, srcY, rop);
}

bool MRender::SaveBitmapToFile(HBITMAP bitmap, const CString& path) {
  gfx::Surface* surface = gfx::GetBitmapSurface(bitmap);
  // The path is converted to UTF-8 for SavePng, and a bitmap with no surface gives false.
  return surface != nullptr && surface->SavePng(plat::ToUtf8(path));
}

}  // namespace Tessel
