/*
 * Implements Bitmap on cairo image surfaces held in the Image's shared ImageData, with pixels
 * stored premultiplied. GetPixel, SetPixel and ARGB locks convert between the stored pixels and
 * straight colours. LockBits and UnlockBits work as a pair around m_lock. While a lock is active,
 * SetPixel and further locks return WrongState. An ARGB write lock copies its converted buffer
 * back into the surface only on UnlockBits.
 */
#include "platform/gfx/Bitmap.h"

#include <algorithm>

#include "platform/gfx/GdiObject.h"
#include "platform/gfx/ImageDecoder.h"
#include "platform/os/TextConvert.h"

namespace gfx {

namespace {

// A one-frame image on a new surface; null when the surface cannot be made.
std::shared_ptr<detail::ImageData> BlankImage(int width, int height) {
  detail::CairoSurfacePtr surface = detail::NewImageSurface(width, height);
  if (!surface) return nullptr;
  auto image = std::make_shared<detail::ImageData>();
  image->width = width;
  image->height = height;
  image->frames.push_back(detail::ImageFrame{std::move(surface), 0});
  return image;
}

// Copies row by row because the cairo stride can differ from the source's row length; each row
// moves Width 32-bit pixels. Null when the handle has no surface or the blank image cannot be
// made.
std::shared_ptr<detail::ImageData> CopyOf(HBITMAP bitmap) {
  Surface* pixels = GetBitmapSurface(bitmap);
  if (pixels == nullptr) return nullptr;
  std::shared_ptr<detail::ImageData> image = BlankImage(pixels->Width(), pixels->Height());
  if (!image) return nullptr;
  cairo_surface_t* surface = image->frames[0].surface.get();
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < pixels->Height(); ++y)
    std::copy(pixels->Row(y), pixels->Row(y) + pixels->Width(), reinterpret_cast<std::uint32_t*>(data + y * stride));
  // The data was written behind cairo's back, so cairo is told it changed.
  cairo_surface_mark_dirty(surface);
  return image;
}

// The ptrdiff_t cast makes y × stride a wide multiplication, so large surfaces do not overflow
// int.
std::uint32_t* PixelRow(cairo_surface_t* surface, int y) {
  return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                          static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface));
}

}  // namespace

Bitmap::Bitmap(std::shared_ptr<detail::ImageData> data) : Image(std::move(data)) {}

// The pixel format is ignored; a failed allocation leaves m_data null and the status
// InvalidParameter.
Bitmap::Bitmap(INT width, INT height, gfx::PixelFormat /*format*/) : Image(BlankImage(width, height)) {
  if (!m_data) m_lastStatus = InvalidParameter;
}

Bitmap::Bitmap(const wchar_t* filename, BOOL useEmbeddedColorManagement)
    : Image(filename, useEmbeddedColorManagement) {}

Bitmap::Bitmap(HBITMAP bitmap, void* /*palette*/) : Image(CopyOf(bitmap)) {
  if (!m_data) m_lastStatus = InvalidParameter;
}

// A null or empty name returns null without decoding; the name reaches the decoder as UTF-8.
Bitmap* Bitmap::FromFile(const wchar_t* filename, BOOL /*useEmbeddedColorManagement*/) {
  if (filename == nullptr || *filename == L'\0') return nullptr;
  std::shared_ptr<detail::ImageData> data = detail::DecodeImageFile(plat::ToUtf8(filename));
  return data ? new Bitmap(std::move(data)) : nullptr;
}

Bitmap* Bitmap::FromHBITMAP(HBITMAP bitmap, void* /*palette*/) {
  std::shared_ptr<detail::ImageData> data = CopyOf(bitmap);
  return data ? new Bitmap(std::move(data)) : nullptr;
}

Bitmap::~Bitmap() = default;

Status Bitmap::GetPixel(INT x, INT y, Color* color) const {
  if (color == nullptr || !m_data || x < 0 || y < 0 || x >= m_data->width || y >= m_data->height)
    return SetStatus(InvalidParameter);
  *color = FromPremultiplied(detail::PixelOf(FrameSurface(), x, y));
  return Ok;
}

Status Bitmap::SetPixel(INT x, INT y, const Color& color) {
  if (!m_data || x < 0 || y < 0 || x >= m_data->width || y >= m_data->height) return SetStatus(InvalidParameter);
  // A pixel set during an ARGB write lock would be overwritten by the lock's buffer on UnlockBits,
  // so it is refused.
  if (m_lock.active) return SetStatus(WrongState);
  cairo_surface_t* surface = MutableFrameSurface();
  if (surface == nullptr) return SetStatus(OutOfMemory);
  PixelRow(surface, y)[x] = ToPremultiplied(color);
  cairo_surface_mark_dirty(surface);
  return Ok;
}

Status Bitmap::LockBits(const Rect* rect, UINT flags, gfx::PixelFormat format, BitmapData* lockedData) {
  if (lockedData == nullptr || !m_data) return SetStatus(InvalidParameter);
  if (format != PixelFormat32bppARGB && format != PixelFormat32bppPARGB) return SetStatus(InvalidParameter);
  if (m_lock.active) return SetStatus(WrongState);
  // The rectangle must lie wholly inside the bitmap; for example, on a 10×10 bitmap, Rect(5, 5, 6,
  // 5) fails because its right edge is 11.
  const Rect r = rect != nullptr ? *rect : Rect(0, 0, m_data->width, m_data->height);
  if (r.Width <= 0 || r.Height <= 0 || r.X < 0 || r.Y < 0 || r.GetRight() > m_data->width ||
      r.GetBottom() > m_data->height)
    return SetStatus(InvalidParameter);
  // Only write locks ask for the mutable surface. The flush makes pending cairo drawing visible in
  // the data before it is read or handed out.
  cairo_surface_t* surface = (flags & ImageLockModeWrite) ? MutableFrameSurface() : FrameSurface();
  if (surface == nullptr) return SetStatus(OutOfMemory);
  cairo_surface_flush(surface);
  m_lock = Lock{true, r, flags, format, {}};
  lockedData->Width = static_cast<UINT>(r.Width);
  lockedData->Height = static_cast<UINT>(r.Height);
  lockedData->PixelFormat = format;
  // PARGB hands out the surface memory itself with cairo's stride. ARGB converts into
  // m_lock.converted, packed at Width × 4 bytes per row.
  if (format == PixelFormat32bppPARGB) {
    lockedData->Stride = cairo_image_surface_get_stride(surface);
    lockedData->Scan0 = PixelRow(surface, r.Y) + r.X;
  } else {
    // The buffer lives in m_lock, so Scan0 stays valid until UnlockBits replaces m_lock.
    m_lock.converted.resize(static_cast<std::size_t>(r.Width) * r.Height);
    for (int y = 0; y < r.Height; ++y) {
      const std::uint32_t* in = PixelRow(surface, r.Y + y) + r.X;
      std::uint32_t* out = m_lock.converted.data() + static_cast<std::size_t>(y) * r.Width;
      for (int x = 0; x < r.Width; ++x) out[x] = FromPremultiplied(in[x]).argb;
    }
    lockedData->Stride = r.Width * 4;
    lockedData->Scan0 = m_lock.converted.data();
  }
  return Ok;
}

Status Bitmap::UnlockBits(BitmapData* lockedData) {
  // Only whether lockedData is null is checked, not its contents. Without an active lock the call
  // returns WrongState.
  if (lockedData == nullptr || !m_lock.active) return SetStatus(WrongState);
  // Read locks only end. A PARGB write lock was written in place and needs just mark_dirty; an
  // ARGB write lock is premultiplied back into the locked rectangle first.
  if (m_lock.flags & ImageLockModeWrite) {
    cairo_surface_t* surface = FrameSurface();
    if (m_lock.format == PixelFormat32bppARGB) {
      const Rect& r = m_lock.rect;
      for (int y = 0; y < r.Height; ++y) {
        const std::uint32_t* in = m_lock.converted.data() + static_cast<std::size_t>(y) * r.Width;
        std::uint32_t* out = PixelRow(surface, r.Y + y) + r.X;
        for (int x = 0; x < r.Width; ++x) out[x] = ToPremultiplied(Color(in[x]));
      }
    }
    cairo_surface_mark_dirty(surface);
  }
  // Resetting m_lock ends the lock and frees the converted buffer.
  m_lock = Lock{};
  return Ok;
}

Status Bitmap::GetHBITMAP(const Color& background, HBITMAP* bitmap) const {
  if (bitmap == nullptr || !m_data) return SetStatus(InvalidParameter);
  *bitmap = CreateCompatibleBitmap(nullptr, m_data->width, m_data->height);
  Surface* pixels = GetBitmapSurface(*bitmap);
  if (pixels == nullptr) return SetStatus(OutOfMemory);
  detail::CairoSurfacePtr target = detail::WrapSurface(*pixels);
  cairo_t* cr = cairo_create(target.get());
  // A background with alpha 0 skips the fill, so the bitmap's own alpha carries through. Otherwise
  // the frame is painted over the filled background.
  if (background.GetA() != 0) {
    detail::SetSourceColor(cr, background);
    cairo_paint(cr);
  }
  cairo_set_source_surface(cr, FrameSurface(), 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  // Finishing the wrapper flushes cairo's drawing into the GDI bitmap's pixels.
  cairo_surface_finish(target.get());
  return Ok;
}

}  // namespace gfx
