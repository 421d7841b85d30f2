/*
 * Tests the image layer's GDI+-style API against files the tests write themselves: PNG, GIF and
 * ICO loading, refusal of oversized, damaged or non-file input, GIF frames, delays and property
 * items, pixel access and LockBits, HBITMAP conversion, and copies that share pixels. DrawnPixel
 * checks what an image renders by drawing it into a fresh Surface of the same size, so a GIF's
 * selected frame is observed through drawing. Each test owns a TempDir, so no file carries over
 * from one test to the next.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>

#include "platform/gfx/GdiObject.h"
#include "platform/gfx/Gdiplus.h"
#include "platform/os/TextConvert.h"
#include "tests/platform/gfx/ImageFiles.h"
#include "tests/support/PixelTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

using namespace gfx;
using gfx_test::Hex;
using gfx_test::Near;

// Image::FromFile and the Image constructor take wide strings, so paths go through their UTF-8
// form and then to wide text.
std::wstring Wide(const std::filesystem::path& path) { return plat::FromUtf8(path.string()); }

// The colour of the image's active frame at (x, y), drawn into a surface.
std::uint32_t DrawnPixel(Image* image, int x, int y) {
  // The surface matches the image's size and the image is drawn at the origin, so (x, y) reads the
  // same point of the image; DrawImage draws the active frame, which is how the GIF test sees
  // SelectActiveFrame take effect.
  Surface surface(static_cast<int>(image->GetWidth()), static_cast<int>(image->GetHeight()));
  Graphics g(&surface);
  g.DrawImage(image, 0, 0);
  return surface.PixelAt(x, y);
}

std::string ThreeFrameGif() {
  // Sixteen indices fill a 4 × 4 frame; indices 0, 1 and 2 pick red, green and blue from the
  // palette.
  const std::vector<std::uint8_t> red(16, 0), green(16, 1), blue(16, 2);
  // Delays of 10, 20 and 35 centiseconds and a loop count of 0; the GIF test reads these back.
  return gfx_test::MakeGif(4, 4, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}, {{red, 10}, {green, 20}, {blue, 35}}, 0);
}

// A picture's header is trusted only up to a size: beyond it the file is refused before its
// pixels are allocated.  A FIFO in an image's place is refused without blocking.
TEST(Image, PicturesAboveTheSizeLimitAndNonFilesAreRefused) {
  testing_support::TempDir dir;
  const struct {
    int width, height;
    bool loads;
  } cases[] = {{16384, 1, true}, {16385, 1, false}, {1, 16385, false}};
  for (const auto& c : cases) {
    // Every case writes the same file name, so each SavePng replaces the previous picture.
    const std::string path = (dir.Path() / "wide.png").string();
    ASSERT_TRUE(Surface(c.width, c.height).SavePng(path));
    std::unique_ptr<Image> image(Image::FromFile(plat::FromUtf8(path).c_str()));
    // A refusal may show as a null pointer or as a non-Ok status, so both count as not loaded.
    EXPECT_EQ(image != nullptr && image->GetLastStatus() == Ok, c.loads) << c.width << " x " << c.height;
  }
  const auto fifo = dir.Path() / "fifo.png";
  // Nothing ever opens the FIFO for writing, so a loader that opened and read it like an ordinary
  // file would hang the test here.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::unique_ptr<Image> image(Image::FromFile(Wide(fifo).c_str()));
  EXPECT_TRUE(image == nullptr || image->GetLastStatus() != Ok);
}

TEST(Image, PngRoundTripsThroughSurfaceAndImage) {
  testing_support::TempDir dir;
  Surface original(5, 3);
  original.Row(0)[0] = 0xFFFF0000u;
  original.Row(2)[4] = 0x80004000u;  // premultiplied half-transparent green
  const std::string path = (dir.Path() / "p.png").string();
  ASSERT_TRUE(original.SavePng(path));

  Surface loaded;
  ASSERT_TRUE(loaded.LoadPng(path));
  EXPECT_EQ(loaded.Width(), 5);
  // The surface stores premultiplied pixels, so the loaded value is compared with the
  // premultiplied one that was saved.
  EXPECT_TRUE(Near(loaded.PixelAt(4, 2), 0x80004000u)) << Hex(loaded.PixelAt(4, 2));
  EXPECT_FALSE(loaded.LoadPng((dir.Path() / "missing.png").string()));
  // A failed LoadPng leaves the surface with its earlier content.
  EXPECT_EQ(loaded.Width(), 5);  // unchanged by the failure

  std::unique_ptr<Bitmap> bitmap(Bitmap::FromFile(Wide(path).c_str()));
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->GetWidth(), 5u);
  EXPECT_EQ(bitmap->GetHeight(), 3u);
  // A PNG reports one page frame and no time frames.
  EXPECT_EQ(bitmap->GetFrameCount(&FrameDimensionPage), 1u);
  EXPECT_EQ(bitmap->GetFrameCount(&FrameDimensionTime), 0u);
  Color c;
  ASSERT_EQ(bitmap->GetPixel(4, 2, &c), Ok);
  EXPECT_TRUE(Near(c.argb, 0x80008000u, 1)) << Hex(c.argb);  // straight: 0x40 of 0x80 is half green
  // Column 5 is one past the last column of a 5-wide bitmap.
  EXPECT_EQ(bitmap->GetPixel(5, 0, &c), InvalidParameter);
}

TEST(Image, GifHasItsFramesDelaysAndLoopCount) {
  testing_support::TempDir dir;
  const std::filesystem::path path = dir.Write("loading.gif", ThreeFrameGif());
  std::unique_ptr<Image> gif(Image::FromFile(Wide(path).c_str()));
  ASSERT_NE(gif, nullptr);
  GUID dimension;
  // Only one dimension is asked for; a GIF reports the time dimension.
  ASSERT_EQ(gif->GetFrameDimensionsList(&dimension, 1), Ok);
  EXPECT_EQ(dimension, FrameDimensionTime);
  ASSERT_EQ(gif->GetFrameCount(&FrameDimensionTime), 3u);
  // The 10-centisecond delay comes back as 100, so GetFrameDelay scales by ten, giving
  // milliseconds.
  EXPECT_EQ(gif->GetFrameDelay(0), 100);
  EXPECT_EQ(gif->GetFrameDelay(1), 200);
  EXPECT_EQ(gif->GetFrameDelay(2), 350);
  EXPECT_EQ(gif->GetLoopCount(), 0);

  // The delays as the property item a GIF player reads (1/100 s per frame).
  const UINT size = gif->GetPropertyItemSize(PropertyTagFrameDelay);
  // The buffer must hold the PropertyItem header plus the delay values that value points to after
  // it.
  ASSERT_GT(size, sizeof(PropertyItem));
  std::vector<std::uint8_t> buffer(size);
  auto* item = reinterpret_cast<PropertyItem*>(buffer.data());
  ASSERT_EQ(gif->GetPropertyItem(PropertyTagFrameDelay, size, item), Ok);
  // Three frames of four bytes each give a length of 12.
  ASSERT_EQ(item->length, 12u);
  const auto* delays = static_cast<const std::uint32_t*>(item->value);
  // The property item keeps the file's centiseconds: 35, not the 350 of GetFrameDelay.
  EXPECT_EQ(delays[2], 35u);
  // One byte less than the reported size is refused.
  EXPECT_EQ(gif->GetPropertyItem(PropertyTagFrameDelay, size - 1, item), InvalidParameter);

  const std::uint32_t expected[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
  // Frames 0, 1 and 2 draw opaque red, green and blue, matching the palette indices written by
  // ThreeFrameGif.
  for (UINT i = 0; i < 3; ++i) {
    ASSERT_EQ(gif->SelectActiveFrame(&FrameDimensionTime, i), Ok);
    EXPECT_EQ(DrawnPixel(gif.get(), 2, 2), expected[i]) << i;
  }
  // Index 3 is past the last frame; the failed call leaves frame 2 active.
  EXPECT_EQ(gif->SelectActiveFrame(&FrameDimensionTime, 3), InvalidParameter);
  EXPECT_EQ(gif->GetActiveFrame(), 2u);

  // One frame and no loop block: still a timed image, without a loop count.
  const std::filesystem::path still =
      dir.Write("still.gif", gfx_test::MakeGif(2, 2, {0x123456}, {{{0, 0, 0, 0}, 7}}, -1));
  std::unique_ptr<Image> one(Image::FromFile(Wide(still).c_str()));
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->GetFrameCount(&FrameDimensionTime), 1u);
  // A 7-centisecond delay comes back as 70.
  EXPECT_EQ(one->GetFrameDelay(0), 70);
  // Without a NETSCAPE block the loop count is -1 and no loop-count property exists (size 0).
  EXPECT_EQ(one->GetLoopCount(), -1);
  EXPECT_EQ(one->GetPropertyItemSize(PropertyTagLoopCount), 0u);
  // The single palette colour 0x123456 is drawn with full alpha added.
  EXPECT_EQ(DrawnPixel(one.get(), 1, 1), 0xFF123456u);
}

TEST(Image, IcoLoadsWithItsAlpha) {
  testing_support::TempDir dir;
  // Every pixel starts opaque; two are then changed to test alpha zero and half alpha.
  std::vector<std::uint32_t> pixels(16 * 16, 0xFF2040FFu);
  pixels[0] = 0x00000000u;       // transparent corner
  pixels[16 * 8 + 8] = 0x80FF0000u;  // half-transparent red
  const std::filesystem::path path = dir.Write("app.ico", gfx_test::MakeIco(16, 16, pixels));
  std::unique_ptr<Bitmap> icon(Bitmap::FromFile(Wide(path).c_str()));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->GetWidth(), 16u);
  EXPECT_EQ(icon->GetHeight(), 16u);
  Color c;
  icon->GetPixel(3, 3, &c);
  EXPECT_EQ(c.argb, 0xFF2040FFu);
  icon->GetPixel(0, 0, &c);
  EXPECT_EQ(c.GetA(), 0);
  icon->GetPixel(8, 8, &c);
  // The half-alpha red comes back as straight ARGB within a rounding tolerance of 2.
  EXPECT_TRUE(Near(c.argb, 0x80FF0000u, 2)) << Hex(c.argb);
}

TEST(Image, MissingOrDamagedFilesGiveNullWithoutCrashing) {
  testing_support::TempDir dir;
  Surface s(8, 8);
  s.Fill(0xFF00FF00u);
  const std::string png = (dir.Path() / "ok.png").string();
  ASSERT_TRUE(s.SavePng(png));
  const std::string pngBytes = testing_support::ReadFileBytes(png);
  const std::string gif = ThreeFrameGif();
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty.png", ""},
      {"text.png", "this is not an image at all"},
      {"half.png", pngBytes.substr(0, pngBytes.size() / 2)},
      {"header-only.png", pngBytes.substr(0, 16)},
      {"cut.gif", gif.substr(0, 30)},
      {"noise.ico", std::string("\0\0\1\0\1\0\x10\x10", 8) + std::string(64, '\x7F')},
  };
  // Each broken input must fail through all four entry points: FromFile for Image and Bitmap,
  // FromMemory, and the constructor.
  for (const Case& c : cases) {
    const std::wstring path = Wide(dir.Write(c.name, c.bytes));
    EXPECT_EQ(Image::FromFile(path.c_str()), nullptr) << c.name;
    EXPECT_EQ(Bitmap::FromFile(path.c_str()), nullptr) << c.name;
    EXPECT_EQ(Image::FromMemory(c.bytes.data(), c.bytes.size()), nullptr) << c.name;
    // The constructor cannot return null, so it keeps an object with a non-Ok status and zero
    // width.
    Image direct(path.c_str());
    EXPECT_NE(direct.GetLastStatus(), Ok) << c.name;
    EXPECT_EQ(direct.GetWidth(), 0u);
  }
  EXPECT_EQ(Image::FromFile(Wide(dir.Path() / "missing.png").c_str()), nullptr);
  // A null name and an empty name both give null.
  EXPECT_EQ(Image::FromFile(nullptr), nullptr);
  EXPECT_EQ(Image::FromFile(L""), nullptr);

  // Drawing the failed image or a null one does nothing.
  Surface target(4, 4);
  Graphics g(&target);
  Image broken(Wide(dir.Path() / "missing.png").c_str());
  // A failed image and a null pointer are both rejected with InvalidParameter.
  EXPECT_EQ(g.DrawImage(&broken, 0, 0), InvalidParameter);
  EXPECT_EQ(g.DrawImage(static_cast<Image*>(nullptr), 0, 0), InvalidParameter);
  // An empty rectangle from InkBounds shows that neither call drew anything on the target.
  EXPECT_EQ(gfx_test::InkBounds(target, 0), RECT{});

  // The same intact PNG bytes do load from memory, so the failures above come from the damaged
  // bytes.
  std::unique_ptr<Image> fromMemory(Image::FromMemory(pngBytes.data(), pngBytes.size()));
  ASSERT_NE(fromMemory, nullptr);
  EXPECT_EQ(fromMemory->GetWidth(), 8u);
}

TEST(Image, BitmapPixelsLockBitsAndGdiCopies) {
  Bitmap bitmap(4, 2);
  ASSERT_EQ(bitmap.GetLastStatus(), Ok);
  // SetPixel takes straight ARGB; reading it back is compared within 1 for rounding.
  ASSERT_EQ(bitmap.SetPixel(1, 1, Color(0x80FF8000u)), Ok);
  Color c;
  bitmap.GetPixel(1, 1, &c);
  EXPECT_TRUE(Near(c.argb, 0x80FF8000u, 1)) << Hex(c.argb);

  BitmapData data;
  // A null rectangle locks the whole bitmap for reading and writing.
  ASSERT_EQ(bitmap.LockBits(nullptr, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppARGB, &data), Ok);
  // A second lock while the first is held fails with WrongState.
  EXPECT_EQ(bitmap.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &data), WrongState);
  auto* row0 = static_cast<std::uint32_t*>(data.Scan0);
  // Stride is in bytes, so Stride / 4 is a row in pixels; Stride / 4 + 1 is pixel (1, 1).
  EXPECT_TRUE(Near(static_cast<std::uint32_t*>(data.Scan0)[data.Stride / 4 + 1], 0x80FF8000u, 1));
  row0[3] = 0x40FFFFFFu;  // straight: a quarter-transparent white
  ASSERT_EQ(bitmap.UnlockBits(&data), Ok);
  bitmap.GetPixel(3, 0, &c);
  EXPECT_TRUE(Near(c.argb, 0x40FFFFFFu, 2)) << Hex(c.argb);

  // A single pixel at (3, 0), the one written through the lock above.
  const Rect part(3, 0, 1, 1);
  ASSERT_EQ(bitmap.LockBits(&part, ImageLockModeRead, PixelFormat32bppPARGB, &data), Ok);
  // Premultiplying 0x40FFFFFF scales each colour channel 0xFF by 0x40/0xFF, giving 0x40404040.
  EXPECT_EQ(*static_cast<std::uint32_t*>(data.Scan0), 0x40404040u);  // the stored premultiplied pixel
  bitmap.UnlockBits(&data);
  const Rect outside(3, 0, 2, 1);
  // x = 3 with width 2 reaches column 4, past the last column of a 4-wide bitmap.
  EXPECT_EQ(bitmap.LockBits(&outside, ImageLockModeRead, PixelFormat32bppARGB, &data), InvalidParameter);

  HBITMAP gdi = nullptr;
  ASSERT_EQ(bitmap.GetHBITMAP(Color(0u), &gdi), Ok);
  // The HBITMAP's surface holds the premultiplied value, the same as the PARGB lock.
  EXPECT_EQ(GetBitmapSurface(gdi)->PixelAt(3, 0), 0x40404040u);
  // The pixel set through SetPixel survives the trip to an HBITMAP and back.
  std::unique_ptr<Bitmap> back(Bitmap::FromHBITMAP(gdi, nullptr));
  ASSERT_NE(back, nullptr);
  back->GetPixel(1, 1, &c);
  EXPECT_TRUE(Near(c.argb, 0x80FF8000u, 2));
  DeleteObject(gdi);
}

TEST(Image, CopiesSharePixelsUntilOneIsDrawnInto) {
  Bitmap original(3, 3);
  original.SetPixel(0, 0, Color(0xFF0000FFu));
  std::unique_ptr<Image> copy(original.Clone());
  ASSERT_NE(copy, nullptr);
  // Right after Clone the copy uses the original's pixels.
  EXPECT_TRUE(copy->SharesPixelsWith(original));
  {
    // The block ends the Graphics before sharing and pixels are checked below.
    Graphics g(copy.get());
    SolidBrush red(Color(0xFFFF0000u));
    g.FillRectangle(&red, 0, 0, 3, 3);
  }
  // Drawing into the copy separates it, and the original keeps its blue pixel.
  EXPECT_FALSE(copy->SharesPixelsWith(original));
  EXPECT_EQ(DrawnPixel(copy.get(), 0, 0), 0xFFFF0000u);
  EXPECT_EQ(DrawnPixel(&original, 0, 0), 0xFF0000FFu);

  // 6 × 9 from a 3 × 3 image: the requested size is used as given, without keeping the aspect
  // ratio.
  std::unique_ptr<Image> thumb(original.GetThumbnailImage(6, 9));
  ASSERT_NE(thumb, nullptr);
  EXPECT_EQ(thumb->GetWidth(), 6u);
  EXPECT_EQ(thumb->GetHeight(), 9u);
}

}  // namespace
