/*
 * Turns file bytes into ImageData: a gdk-pixbuf loader decodes them, a size-prepared handler
 * refuses oversized headers, and each frame becomes a premultiplied Cairo surface. GIF delays and
 * loop count come from a separate walk of the block structure, which also bounds how many frames
 * are sampled from gdk-pixbuf's iterator. ReadPngSize gets a PNG's size from its first 24 bytes
 * without decoding; ScaledImage and Clone redraw frames onto new surfaces.
 */
#include "platform/gfx/ImageDecoder.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>
#include <cstring>

#include "platform/os/RegularFile.h"

namespace gfx::detail {

namespace {

// No skin or model picture comes near these; a file that claims more is refused before gdk-pixbuf
// allocates its pixels (a small PNG can claim 30000 x 30000, gigabytes once decoded).
constexpr std::size_t kMaxImageFileBytes = 64u << 20;

// Refuses an image whose header claims more than kMaxImageSide or kMaxImagePixels: a size of
// 0 x 0 makes the loader stop before it allocates the picture.
void RefuseHugeImage(GdkPixbufLoader* loader, int width, int height, gpointer refused) {
  // The product is taken in long long so 16384 × 16384 cannot overflow; a 5000 × 4000 header
  // passes the side check, but its 20,000,000 pixels exceed 4096 × 4096 = 16,777,216, so refused
  // is set and DecodeImage returns null.
  if (width > kMaxImageSide || height > kMaxImageSide ||
      static_cast<long long>(width) * height > kMaxImagePixels) {
    *static_cast<bool*>(refused) = true;
    gdk_pixbuf_loader_set_size(loader, 0, 0);
  }
}

struct GObjectDeleter {
  // Lets GPtr release the loader and the animation iterator with g_object_unref on every return
  // path of DecodeImage.
  void operator()(gpointer p) const { g_object_unref(p); }
};
template <typename T>
using GPtr = std::unique_ptr<T, GObjectDeleter>;

// gdk-pixbuf gives straight RGB(A) bytes; surfaces hold premultiplied native-order words.
CairoSurfacePtr SurfaceFromPixbuf(GdkPixbuf* pixbuf) {
  const int width = gdk_pixbuf_get_width(pixbuf);
  const int height = gdk_pixbuf_get_height(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
  // Only 8-bit RGB is read; a pixbuf with alpha needs at least 4 channels and one without needs at
  // least 3, otherwise the result is null.
  if (gdk_pixbuf_get_colorspace(pixbuf) != GDK_COLORSPACE_RGB || gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 ||
      channels < (alpha ? 4 : 3))
    return nullptr;
  CairoSurfacePtr surface = NewImageSurface(width, height);
  if (!surface) return nullptr;
  const guint8* source = gdk_pixbuf_read_pixels(pixbuf);
  const int sourceStride = gdk_pixbuf_get_rowstride(pixbuf);
  unsigned char* target = cairo_image_surface_get_data(surface.get());
  const int targetStride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < height; ++y) {
    const guint8* in = source + static_cast<std::ptrdiff_t>(y) * sourceStride;
    auto* out = reinterpret_cast<std::uint32_t*>(target + static_cast<std::ptrdiff_t>(y) * targetStride);
    // in advances by channels, so any extra channels are skipped; each row starts at its own
    // stride because either buffer may pad its rows.
    for (int x = 0; x < width; ++x, in += channels) {
      const std::uint32_t a = alpha ? in[3] : 255;
      // Premultiplies with rounding: colour 200 at alpha 128 becomes (200 × 128 + 127) / 255 =
      // 100, and opaque pixels (a = 255) keep their values.
      auto scale = [a](std::uint32_t v) { return (v * a + 127) / 255; };
      out[x] = a << 24 | scale(in[0]) << 16 | scale(in[1]) << 8 | scale(in[2]);
    }
  }
  cairo_surface_mark_dirty(surface.get());
  return surface;
}

std::uint16_t Le16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

}  // namespace

// Deep copy: each frame is painted with the SOURCE operator onto a new surface, so pixels and
// alpha match exactly and can be changed independently; one failed allocation makes the whole
// clone null.
std::shared_ptr<ImageData> ImageData::Clone() const {
  auto copy = std::make_shared<ImageData>();
  copy->width = width;
  copy->height = height;
  copy->animated = animated;
  copy->loopCount = loopCount;
  for (const ImageFrame& frame : frames) {
    CairoSurfacePtr surface = NewImageSurface(width, height);
    if (!surface) return nullptr;
    cairo_t* cr = cairo_create(surface.get());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, frame.surface.get(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    copy->frames.push_back(ImageFrame{std::move(surface), frame.delayCentiseconds});
  }
  return copy;
}

GifFrameInfo ReadGifFrameInfo(std::string_view b) {
  GifFrameInfo info;
  if (b.size() < 13 || (b.substr(0, 6) != "GIF87a" && b.substr(0, 6) != "GIF89a")) return info;
  std::size_t at = 13;
  const auto packed = static_cast<unsigned char>(b[10]);
  // The low three bits of byte 10 size the global colour table at 3 × 2^(n+1) bytes; for example,
  // n = 7 skips 768 bytes.
  if (packed & 0x80) at += 3u << ((packed & 7) + 1);
  // Skips a chain of data sub-blocks; false when the chain runs past the end.
  auto skipSubBlocks = [&]() {
    // Each sub-block starts with its length byte; a zero length ends the chain and leaves at just
    // past it.
    while (at < b.size()) {
      const auto length = static_cast<unsigned char>(b[at++]);
      if (length == 0) return true;
      at += length;
    }
    return false;
  };
  // A delay read from a 0xF9 block applies to the next image block and is reset after it, so an
  // image without one gets 0.
  int pendingDelay = 0;
  while (at < b.size()) {
    const auto block = static_cast<unsigned char>(b[at++]);
    if (block == 0x3B) break;  // trailer
    if (block == 0x21) {       // extension
      if (at >= b.size()) break;
      const auto label = static_cast<unsigned char>(b[at++]);
      // b[at] must be 4; the delay is the little-endian pair at at + 2, inside the bytes because
      // at + 5 < size.
      if (label == 0xF9 && at + 5 < b.size() && static_cast<unsigned char>(b[at]) == 4) {
        pendingDelay = Le16(b, at + 2);
      } else if (label == 0xFF && at + 15 < b.size() && static_cast<unsigned char>(b[at]) == 11 &&
                 (b.substr(at + 1, 11) == "NETSCAPE2.0" || b.substr(at + 1, 11) == "ANIMEXTS1.0") &&
                 static_cast<unsigned char>(b[at + 12]) == 3 && static_cast<unsigned char>(b[at + 13]) == 1) {
        // The loop count follows the 11-byte identifier and the bytes 3 and 1; 0 is kept as read.
        info.loopCount = Le16(b, at + 14);
      }
      if (!skipSubBlocks()) break;
    } else if (block == 0x2C) {  // image
      // The descriptor has 9 bytes after its introducer; byte 8 carries the local colour table
      // flag and size, skipped like the global one.
      if (at + 9 > b.size()) break;
      const auto imagePacked = static_cast<unsigned char>(b[at + 8]);
      at += 9;
      if (imagePacked & 0x80) at += 3u << ((imagePacked & 7) + 1);
      ++at;  // LZW minimum code size
      // A delay is recorded only once the frame's data chain ends inside the bytes, so a truncated
      // last frame adds none.
      if (at > b.size() || !skipSubBlocks()) break;
      info.delaysCentiseconds.push_back(pendingDelay);
      pendingDelay = 0;
    } else {
      break;
    }
  }
  return info;
}

// The formats the program ships (PNG skins, GIF animations, the ICO tray icon) go straight to
// their loader; other bytes are sniffed, which brings in the desktop's MIME database.
static GdkPixbufLoader* NewLoader(std::string_view bytes) {
  // A signature match picks the named loader; if gdk-pixbuf cannot make one, the loop goes on and
  // the generic sniffing loader is the fallback.
  static const struct {
    std::string_view signature;
    const char* type;
  } kKnown[] = {{std::string_view("\x89PNG\r\n\x1A\n", 8), "png"},
                {std::string_view("GIF8", 4), "gif"},
                {std::string_view("\0\0\1\0", 4), "ico"}};
  for (const auto& known : kKnown) {
    if (bytes.substr(0, known.signature.size()) != known.signature) continue;
    if (GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type(known.type, nullptr)) return loader;
  }
  return gdk_pixbuf_loader_new();
}

std::shared_ptr<ImageData> DecodeImage(std::string_view bytes) {
  if (bytes.empty()) return nullptr;
  GPtr<GdkPixbufLoader> loader(NewLoader(bytes));
  bool refused = false;
  // The handler runs once the header gives the size, before pixels are allocated; refused lives on
  // this stack frame, which outlasts the writes and close.
  g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(RefuseHugeImage), &refused);
  GError* error = nullptr;
  bool ok = gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), &error);
  if (error != nullptr) g_clear_error(&error);
  // Closing is needed in any case; its error tells a file cut short.
  ok = gdk_pixbuf_loader_close(loader.get(), &error) && ok;
  if (error != nullptr) g_clear_error(&error);
  if (!ok || refused) return nullptr;
  GdkPixbufAnimation* animation = gdk_pixbuf_loader_get_animation(loader.get());
  if (animation == nullptr) return nullptr;

  auto image = std::make_shared<ImageData>();
  image->width = gdk_pixbuf_animation_get_width(animation);
  image->height = gdk_pixbuf_animation_get_height(animation);
  const GifFrameInfo gif = ReadGifFrameInfo(bytes);
  // A static image, or a parse finding fewer than two frames, is kept as one still frame; animated
  // still marks a one-image GIF so its delay and loop count survive.
  if (gdk_pixbuf_animation_is_static_image(animation) || gif.delaysCentiseconds.size() < 2) {
    GdkPixbuf* still = gdk_pixbuf_animation_get_static_image(animation);
    CairoSurfacePtr surface = still != nullptr ? SurfaceFromPixbuf(still) : nullptr;
    if (!surface) return nullptr;
    image->width = cairo_image_surface_get_width(surface.get());
    image->height = cairo_image_surface_get_height(surface.get());
    image->frames.push_back(ImageFrame{std::move(surface), gif.delaysCentiseconds.empty() ? 0 : gif.delaysCentiseconds[0]});
    image->animated = !gif.delaysCentiseconds.empty();
    image->loopCount = gif.loopCount;
    return image;
  }
  // An animation: step gdk-pixbuf's iterator through one cycle, by its own frame times, and
  // keep each composed frame.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  GTimeVal time = {0, 0};
  // The iterator starts at time zero, and each step adds the current frame's delay so the next
  // advance lands on the next frame; stored delays come from the GIF parse, not gdk-pixbuf.
  GPtr<GdkPixbufAnimationIter> iter(gdk_pixbuf_animation_get_iter(animation, &time));
  for (std::size_t i = 0; i < gif.delaysCentiseconds.size(); ++i) {
    GdkPixbuf* frame = gdk_pixbuf_animation_iter_get_pixbuf(iter.get());
    CairoSurfacePtr surface = frame != nullptr ? SurfaceFromPixbuf(frame) : nullptr;
    // A frame whose size differs from the animation ends the loop; if no frame was kept, null is
    // returned below.
    if (!surface || cairo_image_surface_get_width(surface.get()) != image->width ||
        cairo_image_surface_get_height(surface.get()) != image->height)
      break;
    image->frames.push_back(ImageFrame{std::move(surface), gif.delaysCentiseconds[i]});
    const int delay = gdk_pixbuf_animation_iter_get_delay_time(iter.get());
    if (delay < 0) break;  // the last frame, shown for ever
    // g_time_val_add takes microseconds: a 100 ms delay adds 100000.
    g_time_val_add(&time, static_cast<glong>(delay) * 1000);
    gdk_pixbuf_animation_iter_advance(iter.get(), &time);
  }
  G_GNUC_END_IGNORE_DEPRECATIONS
  if (image->frames.empty()) return nullptr;
  image->animated = true;
  image->loopCount = gif.loopCount;
  return image;
}

std::shared_ptr<ImageData> DecodeImageFile(const std::string& utf8Path) {
  auto bytes = plat::ReadRegularFile(utf8Path, kMaxImageFileBytes);
  if (!bytes) return nullptr;
  return DecodeImage(*bytes);
}

bool ReadPngSize(const std::string& utf8Path, int* width, int* height) {
  // Signature, then the IHDR chunk: length, type, width and height (big-endian).
  constexpr std::size_t kHeaderBytes = 24;
  static const unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto bytes = plat::ReadRegularFile(utf8Path, kMaxImageFileBytes);
  if (!bytes || bytes->size() < kHeaderBytes) return false;
  const auto* b = reinterpret_cast<const unsigned char*>(bytes->data());
  // The type at byte 12 must be IHDR; width and height follow as big-endian words at bytes 16 and
  // 20.
  if (std::memcmp(b, kSignature, sizeof kSignature) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0) return false;
  auto be32 = [](const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
  };
  const std::uint32_t w = be32(b + 16), h = be32(b + 20);
  // These are the same limits RefuseHugeImage applies, and checking against kMaxImageSide keeps
  // the int casts below in range.
  if (w == 0 || h == 0 || w > static_cast<std::uint32_t>(kMaxImageSide) || h > static_cast<std::uint32_t>(kMaxImageSide) ||
      static_cast<long long>(w) * h > kMaxImagePixels)
    return false;
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return true;
}

std::shared_ptr<ImageData> ScaledImage(cairo_surface_t* frame, int width, int height) {
  if (width <= 0 || height <= 0 || frame == nullptr) return nullptr;
  CairoSurfacePtr surface = NewImageSurface(width, height);
  if (!surface) return nullptr;
  cairo_t* cr = cairo_create(surface.get());
  PaintSourceRect(cr, frame, 0, 0, width, height, 0, 0, cairo_image_surface_get_width(frame),
                  cairo_image_surface_get_height(frame), CAIRO_FILTER_GOOD, 1.0);
  cairo_destroy(cr);
  auto scaled = std::make_shared<ImageData>();
  scaled->width = width;
  scaled->height = height;
  scaled->frames.push_back(ImageFrame{std::move(surface), 0});
  return scaled;
}

}  // namespace gfx::detail
