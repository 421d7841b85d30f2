// The HSL conversion the palettes share: truncation towards zero, greys, and the units.
#include <gtest/gtest.h>

#include "tessel/controls/HslColor.h"

namespace {

using namespace Tessel;

// COLORREF holds red in the low byte (0x00BBGGRR), so hue 0 at full saturation reads 0x0000FF.
// Channels are truncated, not rounded: lightness 0.25 at full saturation gives 0.5 × 255 = 127.5,
// which becomes 0x7F.
TEST(HslColorTest, ConvertsWithChannelsTruncated) {
  struct Case {
    float h, s, l;
    plat::COLORREF rgb;
  } cases[] = {
      {0.0f, 1.0f, 0.5f, 0x0000FF},  {1.0f / 3, 1.0f, 0.5f, 0x00FF00}, {2.0f / 3, 1.0f, 0.5f, 0xFF0000},
      {0.0f, 0.0f, 0.5f, 0x7F7F7F},  {0.3f, 0.0f, 1.0f, 0xFFFFFF},     {0.3f, 0.7f, 0.0f, 0x000000},
      {0.0f, 1.0f, 0.25f, 0x00007F},  // 0.5 × 255 = 127.5 truncated
  };
  for (const Case& c : cases) EXPECT_EQ(HslToRgb(c.h, c.s, c.l), c.rgb) << c.h << " " << c.s << " " << c.l;
}

// In palette units {120, 200, 100} is pure green, so saturation 200 is full and lightness 100 is
// the middle. {-40, 500, 300} comes out white because the lightness is clamped to its top.
TEST(HslColorTest, PaletteUnitsAreClampedAndRoundTrip) {
  EXPECT_EQ(HslToRgb(HslValue{120, 200, 100}), 0x00FF00u);
  EXPECT_EQ(HslToRgb(HslValue{-40, 500, 300}), 0xFFFFFFu) << "out of range components are clamped";
  // The round trip may drift by up to 3 per channel, since both directions truncate.
  for (plat::COLORREF c : {0x0000FFu, 0x00FF00u, 0xFF0000u, 0x808080u, 0x27D0FBu}) {
    const plat::COLORREF back = HslToRgb(RgbToHsl(c));
    for (int shift : {0, 8, 16}) EXPECT_NEAR(int(back >> shift & 0xFF), int(c >> shift & 0xFF), 3) << std::hex << c;
  }
  EXPECT_EQ(RgbToHsl(0x000000), (HslValue{0, 0, 0}));
}

TEST(HslColorTest, BitmapsHoldTheColoursAsArgb) {
  // The first callback gives COLORREF values and the second marks the transparent pixels; the
  // stored pixels are ARGB, so 0x0000FF (red) reads back as 0xFFFF0000.
  auto bitmap = MakeColorBitmap(
      3, 2, [](int x, int) { return x == 0 ? 0x0000FFu : 0xFF0000u; }, [](int x, int y) { return x == 2 && y == 1; });
  ASSERT_NE(bitmap, nullptr);
  gfx::Color c;
  bitmap->GetPixel(0, 0, &c);
  EXPECT_EQ(c.GetValue(), 0xFFFF0000u);
  bitmap->GetPixel(1, 1, &c);
  EXPECT_EQ(c.GetValue(), 0xFF0000FFu);
  bitmap->GetPixel(2, 1, &c);
  EXPECT_EQ(c.GetA(), 0);
  // A zero width yields no bitmap.
  EXPECT_EQ(MakeColorBitmap(0, 5, [](int, int) { return 0u; }), nullptr);
}

}  // namespace
