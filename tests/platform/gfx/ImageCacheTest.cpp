/*
 * Exercises ImageCache, which hands out a separate Image for each Open call while sharing decoded
 * pixels per file and requested size. A PNG's size is read up front, but its pixels are decoded
 * only when first needed; Decodes counts those decodes and Count the entries held. The tests show
 * that failed opens are not remembered, that the active frame belongs to each Image, and that
 * concurrent opens share one decode. After ForgetUse, ReleaseUnused drops pixels not drawn since,
 * and they are decoded again on the next draw. Images drawn into keep their own pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "platform/gfx/Gdiplus.h"
#include "platform/os/TextConvert.h"
#include "tests/platform/gfx/ImageFiles.h"
#include "tests/support/TempDir.h"

namespace {

using namespace gfx;

// Saves a solid-colour PNG into the temporary directory and returns its path as a wide string. A
// failed save is reported but the path is still returned.
std::wstring WritePng(const testing_support::TempDir& dir, const char* name, int width, int height) {
  Surface s(width, height);
  s.Fill(0xFF336699u);
  const std::filesystem::path path = dir.Path() / name;
  EXPECT_TRUE(s.SavePng(path.string()));
  return plat::FromUtf8(path.string());
}

TEST(ImageCache, DecodesAFileOncePerSize) {
  testing_support::TempDir dir;
  const std::wstring path = WritePng(dir, "btn.png", 40, 10);
  ImageCache cache;
  std::unique_ptr<Image> a = cache.Open(path);
  // Width and height 0 open the file at its own size and share the same entry as Open(path).
  std::unique_ptr<Image> b = cache.Open(path, 0, 0);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a.get(), b.get());
  // A PNG's size comes from its header; the pixels wait for their first use.
  EXPECT_EQ(a->GetWidth(), 40u);
  EXPECT_EQ(cache.Decodes(), 0u);
  // Comparing pixels needs them, so this is the first decode.
  EXPECT_TRUE(a->SharesPixelsWith(*b));
  EXPECT_EQ(cache.Decodes(), 1u);

  // A different requested size is a separate entry with its own decode; a second open at 20 × 5
  // reuses it, giving 2 decodes and 2 entries.
  std::unique_ptr<Image> small = cache.Open(path, 20, 5);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->GetWidth(), 20u);
  EXPECT_FALSE(small->SharesPixelsWith(*a));
  EXPECT_TRUE(cache.Open(path, 20, 5)->SharesPixelsWith(*small));
  EXPECT_EQ(cache.Decodes(), 2u);
  EXPECT_EQ(cache.Count(), 2u);

  // Images handed out keep their pixels when the cache forgets the file.
  cache.Clear();
  EXPECT_EQ(cache.Count(), 0u);
  EXPECT_EQ(a->GetWidth(), 40u);
  // After Clear the same path decodes afresh, so the new image shares nothing with a.
  EXPECT_FALSE(cache.Open(path)->SharesPixelsWith(*a));
}

TEST(ImageCache, EachImageHasItsOwnActiveFrame) {
  testing_support::TempDir dir;
  const std::vector<std::uint8_t> f0(4, 0), f1(4, 1);
  const std::filesystem::path gif =
      dir.Write("anim.gif", gfx_test::MakeGif(2, 2, {0xFF0000, 0x00FF00}, {{f0, 5}, {f1, 5}}, 0));
  ImageCache cache;
  std::unique_ptr<Image> a = cache.Open(plat::FromUtf8(gif.string()));
  std::unique_ptr<Image> b = cache.Open(plat::FromUtf8(gif.string()));
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->SelectActiveFrame(&FrameDimensionTime, 1), Ok);
  EXPECT_EQ(a->GetActiveFrame(), 1u);
  // Selecting a frame on a leaves b, opened from the same file, on frame 0.
  EXPECT_EQ(b->GetActiveFrame(), 0u);
}

TEST(ImageCache, AFailureIsNotRemembered) {
  testing_support::TempDir dir;
  const std::wstring path = plat::FromUtf8((dir.Path() / "later.png").string());
  ImageCache cache;
  // The file does not exist yet. The failure leaves no entry, so once the file is written the same
  // path opens.
  EXPECT_EQ(cache.Open(path), nullptr);
  EXPECT_EQ(cache.Count(), 0u);
  WritePng(dir, "later.png", 3, 3);
  std::unique_ptr<Image> image = cache.Open(path);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetWidth(), 3u);
  EXPECT_EQ(cache.Open(L""), nullptr);
}

TEST(ImageCache, ThreadsOpeningOneFileShareOneDecode) {
  testing_support::TempDir dir;
  const std::wstring path = WritePng(dir, "shared.png", 300, 200);
  ImageCache cache;
  // Sized before the threads start, so each thread writes only its own slot and the vector never
  // reallocates.
  std::vector<std::unique_ptr<Image>> images(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < images.size(); ++i) {
    threads.emplace_back([&, i] {
      images[i] = cache.Open(path);
      if (images[i]) images[i]->GetFrameCount(&FrameDimensionPage);  // needs the pixels
    });
  }
  // Every thread is joined before the results are read.
  for (std::thread& t : threads) t.join();
  for (const auto& image : images) {
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->SharesPixelsWith(*images[0]));
  }
  EXPECT_EQ(cache.Decodes(), 1u);
}

// Draws the image at its size onto a fresh surface and returns the pixels.
Surface Drawn(Image& image) {
  Surface out(static_cast<int>(image.GetWidth()), static_cast<int>(image.GetHeight()));
  HDC dc = CreateSurfaceDC(&out, 0, 0);
  {
    Graphics g(dc);
    g.DrawImage(&image, 0, 0, static_cast<int>(image.GetWidth()), static_cast<int>(image.GetHeight()));
  }
  DeleteSurfaceDC(dc);
  return out;
}

bool SamePixels(const Surface& a, const Surface& b) {
  // Sizes are compared first, then Width × Height pixels read as one contiguous run from Pixels().
  return a.Width() == b.Width() && a.Height() == b.Height() &&
         std::equal(a.Pixels(), a.Pixels() + static_cast<std::size_t>(a.Width()) * a.Height(), b.Pixels());
}

TEST(ImageCache, UnusedPixelsAreReleasedAndDecodedAgainOnTheirNextUse) {
  testing_support::TempDir dir;
  Surface pattern(6, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) pattern.Row(y)[x] = 0xFF000000u | static_cast<std::uint32_t>(x * 40 << 8 | y * 60);
  ASSERT_TRUE(pattern.SavePng((dir.Path() / "pattern.png").string()));
  const std::wstring patternPath = plat::FromUtf8((dir.Path() / "pattern.png").string());
  ImageCache cache;
  std::unique_ptr<Image> shown = cache.Open(patternPath);
  std::unique_ptr<Image> hidden = cache.Open(WritePng(dir, "hidden.png", 8, 8));
  std::unique_ptr<Image> drawnInto = cache.Open(WritePng(dir, "drawn.png", 8, 8));
  ASSERT_TRUE(shown && hidden && drawnInto);
  const Surface first = Drawn(*shown);
  Drawn(*hidden);
  {
    Graphics g(drawnInto.get());  // its pixels are its own from now on
    SolidBrush red(Color(255, 255, 0, 0));
    g.FillRectangle(&red, 0, 0, 8, 8);
  }
  // Baseline decode count for the release checks below.
  const std::size_t decodes = cache.Decodes();

  // Only the image drawn since ForgetUse keeps its pixels; pixels drawn into are never lost.
  cache.ForgetUse();
  Drawn(*shown);
  // Of the three images, only hidden went undrawn since ForgetUse; drawnInto no longer belongs to
  // the cache, so hidden is the one released.
  EXPECT_EQ(cache.ReleaseUnused(), 1u);
  EXPECT_TRUE(shown->HoldsPixels());
  EXPECT_FALSE(hidden->HoldsPixels());
  EXPECT_EQ(hidden->GetWidth(), 8u);
  EXPECT_TRUE(drawnInto->HoldsPixels());
  EXPECT_EQ(Drawn(*drawnInto).Row(0)[0], 0xFFFF0000u);
  EXPECT_EQ(cache.Count(), 1u);  // the file drawn into is no longer the cache's

  // Released while a control still shows it: the next draw decodes it again, pixel for pixel.
  cache.ForgetUse();
  EXPECT_EQ(cache.ReleaseUnused(), 1u);
  EXPECT_FALSE(shown->HoldsPixels());
  EXPECT_TRUE(SamePixels(Drawn(*shown), first));
  EXPECT_EQ(cache.Decodes(), decodes + 1);
  std::unique_ptr<Image> copy(shown->Clone());
  // A clone shares the pixels already decoded and causes no decode.
  EXPECT_TRUE(copy->SharesPixelsWith(*shown));
  EXPECT_EQ(cache.Decodes(), decodes + 1);
}

}  // namespace
