// GDI+-style Bitmap: an Image whose pixels the program makes or changes (palettes, drop
// pictures, off-screen drawing with Graphics(Image*)).
#pragma once

#include <vector>

#include "platform/gfx/GdiTypes.h"
#include "platform/gfx/Image.h"

namespace gfx {

struct BitmapData {
  UINT Width = 0;
  UINT Height = 0;
  INT Stride = 0;  // bytes from one row to the next
  void* Scan0 = nullptr;
  std::uintptr_t Reserved = 0;
  gfx::PixelFormat PixelFormat = PixelFormat32bppARGB;
};

class Bitmap : public Image {
 public:
  // A width × height bitmap, transparent.  Every pixel format is kept as 32-bit ARGB.
  Bitmap(INT width, INT height, gfx::PixelFormat format = PixelFormat32bppARGB);
  explicit Bitmap(const wchar_t* filename, BOOL useEmbeddedColorManagement = 0);
  // A copy of a GDI bitmap's pixels, alpha included.  The palette is not used.
  Bitmap(HBITMAP bitmap, void* palette);
  // Null when the file cannot be decoded.
  static Bitmap* FromFile(const wchar_t* filename, BOOL useEmbeddedColorManagement = 0);
  static Bitmap* FromHBITMAP(HBITMAP bitmap, void* palette);
  ~Bitmap() override;

  // Straight ARGB colours of the active frame.
  Status GetPixel(INT x, INT y, Color* color) const;
  Status SetPixel(INT x, INT y, const Color& color);

  // Direct access to a rectangle (null = the whole bitmap) of the active frame, in
  // PixelFormat32bppARGB (straight colours, converted on lock and, for ImageLockModeWrite, back
  // on unlock) or PixelFormat32bppPARGB (the stored premultiplied pixels themselves).  One lock
  // at a time (WrongState otherwise).
  Status LockBits(const Rect* rect, UINT flags, gfx::PixelFormat format, BitmapData* lockedData);
  Status UnlockBits(BitmapData* lockedData);

  // A new GDI bitmap with the active frame's pixels (drawn over the background colour when that
  // has alpha; ARGB 0 keeps the bitmap's own alpha).
  Status GetHBITMAP(const Color& background, HBITMAP* bitmap) const;

 private:
  explicit Bitmap(std::shared_ptr<detail::ImageData> data);
  struct Lock {
    bool active = false;
    Rect rect;
    UINT flags = 0;
    gfx::PixelFormat format = 0;
    std::vector<std::uint32_t> converted;
  };
  Lock m_lock;
};

}  // namespace gfx
