#include <gtest/gtest.h>

#include <thread>

#include "platform/gfx/Gdiplus.h"
#include "platform/os/TextConvert.h"
#include "tests/platform/gfx/ImageFiles.h"
#include "tests/support/TempDir.h"

namespace {

using namespace gfx;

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
  std::unique_ptr<Image> b = cache.Open(path, 0, 0);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a.get(), b.get());
  EXPECT_TRUE(a->SharesPixelsWith(*b));
  EXPECT_EQ(cache.Decodes(), 1u);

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
  EXPECT_EQ(b->GetActiveFrame(), 0u);
}

TEST(ImageCache, AFailureIsNotRemembered) {
  testing_support::TempDir dir;
  const std::wstring path = plat::FromUtf8((dir.Path() / "later.png").string());
  ImageCache cache;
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
  std::vector<std::unique_ptr<Image>> images(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < images.size(); ++i)
    threads.emplace_back([&, i] { images[i] = cache.Open(path); });
  for (std::thread& t : threads) t.join();
  for (const auto& image : images) {
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->SharesPixelsWith(*images[0]));
  }
  EXPECT_EQ(cache.Decodes(), 1u);
}

}  // namespace
