// Internal to the drawing layer: decoded images (every frame as a premultiplied ARGB32 Cairo
// surface) and their decoding through gdk-pixbuf (PNG, GIF with its frames, ICO, BMP, ...).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/CairoSupport.h"

namespace gfx {
class Image;
}

namespace gfx::detail {

struct ImageFrame {
  CairoSurfacePtr surface;
  int delayCentiseconds = 0;  // as stored in the file
};

struct ImageData {
  int width = 0;
  int height = 0;
  std::vector<ImageFrame> frames;  // at least one
  bool animated = false;           // frames follow each other in time (a GIF)
  int loopCount = -1;              // the file's loop count (0 = for ever); -1 when it gives none

  std::shared_ptr<ImageData> Clone() const;
};

// Pixels that can be decoded again once dropped: a file (at a size) as ImageCache keeps it.  The
// size is known without decoding.  It knows the images drawing from it (for ImageCache's
// release of unused pixels).  Thread-safe.
class ImageSource {
 public:
  virtual ~ImageSource() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // The decoded pixels, shared with every image of the source that holds them now; null when
  // the file cannot be decoded (any more).
  virtual std::shared_ptr<ImageData> Load() = 0;
  virtual void Attach(Image* image) = 0;
  virtual void Detach(Image* image) = 0;
};

// The largest picture decoded: wider or taller than kMaxImageSide, or with more pixels than
// kMaxImagePixels (64 MB as ARGB), an image is refused from its header alone.
constexpr int kMaxImageSide = 16384;
constexpr long long kMaxImagePixels = 4096LL * 4096LL;

// Null when the bytes are not an image gdk-pixbuf can decode (or are cut short) or when it is
// larger than the limits above.
std::shared_ptr<ImageData> DecodeImage(std::string_view bytes);
// Null when the file cannot be read or decoded.
std::shared_ptr<ImageData> DecodeImageFile(const std::string& utf8Path);
// The size a PNG file's header gives, without decoding it; false for a file that cannot be read,
// is no PNG, or claims a size beyond the limits above.
bool ReadPngSize(const std::string& utf8Path, int* width, int* height);
// A one-frame image of the frame scaled to width × height (filtered); null for a size of 0 or
// less.
std::shared_ptr<ImageData> ScaledImage(cairo_surface_t* frame, int width, int height);

struct GifFrameInfo {
  std::vector<int> delaysCentiseconds;  // one per image in the file
  int loopCount = -1;
};
// Reads the block structure of a GIF (no pixels): its frames' delays and loop count.  Stops
// quietly at the first damaged block.  Empty for bytes that are not a GIF.
GifFrameInfo ReadGifFrameInfo(std::string_view bytes);

}  // namespace gfx::detail
