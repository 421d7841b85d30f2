// skingen's own file writers, read back through the drawing layer's decoders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/gfx/Gdiplus.h"
#include "tools/skingen/GifWriter.h"
#include "tools/skingen/IcoWriter.h"

namespace {

std::unique_ptr<gfx::Image> Decode(const std::string& bytes) {
  return std::unique_ptr<gfx::Image>(gfx::Image::FromMemory(bytes.data(), bytes.size()));
}

// The image's active frame as premultiplied pixels.
gfx::Surface Pixels(gfx::Image* image) {
  gfx::Surface s(static_cast<int>(image->GetWidth()), static_cast<int>(image->GetHeight()));
  gfx::Graphics g(&s);
  g.SetCompositingMode(gfx::CompositingModeSourceCopy);
  g.DrawImage(image, 0, 0);
  return s;
}

int MaxChannelDifference(std::uint32_t a, std::uint32_t b) {
  int most = 0;
  for (int shift = 0; shift < 32; shift += 8)
    most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return most;
}

TEST(GifWriter, PicturesComeBackExactlyThroughManyTableResets) {
  // Noise of 200 colours and clear pixels: far more than 4096 codes per picture, so the code
  // width grows to 12 bits and the table is reset several times.
  const int w = 90, h = 70;
  std::mt19937 random(7);
  std::vector<std::uint32_t> colours;
  for (int i = 0; i < 200; ++i) colours.push_back(0xFF000000u | (random() & 0xFFFFFFu));
  skin::GifWriter gif(w, h, 0x333333);
  std::vector<gfx::Surface> pictures;
  for (int picture = 0; picture < 3; ++picture) {
    gfx::Surface s(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) s.Row(y)[x] = random() % 9 == 0 ? 0 : colours[random() % colours.size()];
    gif.AddFrame(s, 4 + picture);
    pictures.push_back(s);
  }
  std::unique_ptr<gfx::Image> decoded = Decode(gif.Encode());
  ASSERT_NE(decoded, nullptr);
  ASSERT_EQ(decoded->GetFrameCount(&gfx::FrameDimensionTime), 3u);
  EXPECT_EQ(decoded->GetLoopCount(), 0);
  for (gfx::UINT picture = 0; picture < 3; ++picture) {
    SCOPED_TRACE(picture);
    EXPECT_EQ(decoded->GetFrameDelay(picture), static_cast<int>(40 + 10 * picture));  // milliseconds
    ASSERT_EQ(decoded->SelectActiveFrame(&gfx::FrameDimensionTime, picture), gfx::Ok);
    const gfx::Surface back = Pixels(decoded.get());
    int wrong = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) wrong += back.PixelAt(x, y) != pictures[picture].PixelAt(x, y);
    EXPECT_EQ(wrong, 0);
  }
}

TEST(GifWriter, HalfClearEdgesBlendIntoTheMatteAndManyColoursAreReduced) {
  // A smooth field of 4096 colours (more than a palette holds) with a half-transparent band.
  const int w = 64, h = 64;
  const std::uint32_t matte = 0x204060;
  gfx::Surface s(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t r = static_cast<std::uint32_t>(x * 4), g = static_cast<std::uint32_t>(y * 4), b = 128;
      s.Row(y)[x] = y < 8 ? (0x80u << 24 | (r / 2) << 16 | (g / 2) << 8 | b / 2) : (0xFFu << 24 | r << 16 | g << 8 | b);
    }
  skin::GifWriter gif(w, h, matte);
  gif.AddFrame(s, 10);
  gif.AddFrame(s, 10);
  std::unique_ptr<gfx::Image> decoded = Decode(gif.Encode());
  ASSERT_NE(decoded, nullptr);
  const gfx::Surface back = Pixels(decoded.get());
  int worst = 0;
  for (int y = 8; y < h; ++y)
    for (int x = 0; x < w; ++x) worst = std::max(worst, MaxChannelDifference(back.PixelAt(x, y), s.PixelAt(x, y)));
  EXPECT_LE(worst, 16);
  // Half opaque: the colour (128, 0, 128) half over the matte (0x20, 0x40, 0x60), fully opaque.
  const std::uint32_t expected = 0xFF000000u | (64 + 0x10) << 16 | (0 + 0x20) << 8 | (64 + 0x30);
  EXPECT_LE(MaxChannelDifference(back.PixelAt(32, 0), expected), 16);
  EXPECT_EQ(back.PixelAt(32, 0) >> 24, 0xFFu);
}

TEST(IcoWriter, EachEntryComesBackWithItsAlpha) {
  for (int size : {16, 32, 48}) {
    SCOPED_TRACE(size);
    gfx::Surface s(size, size);
    // A clear border, half-transparent and opaque pixels inside (premultiplied).
    for (int y = 1; y < size - 1; ++y)
      for (int x = 1; x < size - 1; ++x) s.Row(y)[x] = (x + y) % 2 ? 0xFF10A0F0u : 0x80400020u;
    skin::IcoWriter ico;
    ico.AddImage(s);
    std::unique_ptr<gfx::Image> decoded = Decode(ico.Encode());
    ASSERT_NE(decoded, nullptr);
    ASSERT_EQ(decoded->GetWidth(), static_cast<gfx::UINT>(size));
    const gfx::Surface back = Pixels(decoded.get());
    int worst = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) worst = std::max(worst, MaxChannelDifference(back.PixelAt(x, y), s.PixelAt(x, y)));
    EXPECT_LE(worst, 1);
  }
}

}  // namespace
