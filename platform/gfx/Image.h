// GDI+-style images: decoded pixels (PNG, GIF with all its frames, ICO, BMP ... through
// gdk-pixbuf), their size, their frames and frame delays, and the active frame that
// Graphics::DrawImage draws.
//
// The decoded pixels are shared between copies and between the images that ImageCache hands
// out; drawing into an image (Graphics on it, Bitmap::SetPixel, LockBits for writing) first
// gives it pixels of its own.  An image from ImageCache knows its size from the file's header
// and decodes its pixels when they are first needed; ReleasePixels gives them back while nothing
// draws it, and the next use decodes them again.  An Image is used by one thread at a time.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/gfx/GdiplusTypes.h"

struct _cairo_surface;  // cairo_surface_t

namespace gfx {

namespace detail {
struct ImageData;
class ImageSource;
}

class Image {
 public:
  // Loads the file; GetLastStatus tells whether that worked (the image is then 0 × 0).
  explicit Image(const wchar_t* filename, BOOL useEmbeddedColorManagement = 0);
  // Unlike GDI+, null when the file cannot be read or decoded (missing, empty, corrupt).
  static Image* FromFile(const wchar_t* filename, BOOL useEmbeddedColorManagement = 0);
  // From encoded bytes in memory (a resource, a download); null when they cannot be decoded.
  static Image* FromMemory(const void* data, std::size_t size);
  virtual ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  // The status of the last operation, reset to Ok by the call.
  Status GetLastStatus() const;
  UINT GetWidth() const;
  UINT GetHeight() const;
  ImageType GetType() const;
  PixelFormat GetPixelFormat() const { return PixelFormat32bppARGB; }

  // Frames: a GIF has FrameDimensionTime with one frame per image in the file; every other
  // image has FrameDimensionPage with one frame.
  UINT GetFrameDimensionsCount() const { return 1; }
  Status GetFrameDimensionsList(GUID* dimensionIds, UINT count) const;
  UINT GetFrameCount(const GUID* dimensionId) const;
  Status SelectActiveFrame(const GUID* dimensionId, UINT frameIndex);
  UINT GetActiveFrame() const { return m_frame; }
  // The delay after a frame in milliseconds as stored in the file (0 when none is given or for
  // an index out of range), and the loop count (0 = for ever, -1 = not given).
  int GetFrameDelay(UINT frameIndex) const;
  int GetLoopCount() const;

  // PropertyTagFrameDelay (PropertyTagTypeLong, one value per frame, 1/100 s) and
  // PropertyTagLoopCount (PropertyTagTypeShort) of a GIF.  The item's value points into the
  // buffer, just after the PropertyItem.
  UINT GetPropertyItemSize(PROPID propId) const;
  Status GetPropertyItem(PROPID propId, UINT propSize, PropertyItem* buffer) const;

  // A copy sharing the pixels (the active frame is copied too).
  Image* Clone() const;
  // The active frame scaled to width × height (0 × 0 gives the image's own size); the callback
  // arguments are not used.
  Image* GetThumbnailImage(UINT width, UINT height, void* callback = nullptr, void* callbackData = nullptr) const;

  // True when both images draw from the same decoded pixels (see ImageCache).
  bool SharesPixelsWith(const Image& other) const;

  // Lets go of the decoded pixels when they can be decoded again (an image from ImageCache that
  // was not drawn into); true when it did.  The image keeps its size and frame, and its next
  // use decodes the file again.
  bool ReleasePixels();
  // Whether the decoded pixels are in memory now.
  bool HoldsPixels() const { return m_data != nullptr; }

 protected:
  Image() = default;
  explicit Image(std::shared_ptr<detail::ImageData> data);
  explicit Image(std::shared_ptr<detail::ImageSource> source);
  // The decoded pixels, decoded from the source first when they were not yet (or were released);
  // null for an empty image or when the file can no longer be decoded.
  const std::shared_ptr<detail::ImageData>& Data() const;
  Status SetStatus(Status status) const { return m_lastStatus = status; }
  // The active frame's pixels for reading (an ARGB32 Cairo surface), null for an empty image.
  _cairo_surface* FrameSurface() const;
  // The active frame's pixels for writing: copied first when other images share them.
  _cairo_surface* MutableFrameSurface();

  // Where released pixels come back from (null for images made in memory or drawn into).
  std::shared_ptr<detail::ImageSource> m_source;
  mutable std::shared_ptr<detail::ImageData> m_data;
  // Whether the pixels were read since ImageCache last asked (see ImageCache::ReleaseUnused).
  mutable bool m_used = false;
  UINT m_frame = 0;
  mutable Status m_lastStatus = Ok;

  friend class Graphics;
  friend class ImageCache;
};

}  // namespace gfx
