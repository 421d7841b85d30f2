/*
 * Converts colours between the palettes' HSL units and COLORREF values, and fills bitmaps pixel by
 * pixel from colour callbacks. HslToRgb turns the palettes' integer units into 0...1 fractions and
 * derives each of red, green and blue with Channel from a hue offset by a third; RgbToHsl goes the
 * other way in double precision with rounding. MakeColorBitmap is independent of both and only
 * calls back into its callers' functions.
 */
#include "tessel/controls/HslColor.h"

#include <algorithm>
#include <cmath>

namespace Tessel {
namespace {

// One RGB channel for hue position t, wrapped once into 0...1. Example: h 0, s 1, l 0.5 gives q 1
// and p 0; red (t 1/3) takes the second branch for 255, green (t 0) gives 0, and blue (t -1/3
// wrapped to 2/3) falls through to p, so the result is 0x0000FF.
float Channel(float p, float q, float t) {
  if (t < 0.0f) t += 1.0f;
  if (t > 1.0f) t -= 1.0f;
  if (6.0f * t < 1.0f) return p + (q - p) * 6.0f * t;
  if (2.0f * t < 1.0f) return q;
  if (3.0f * t < 2.0f) return p + (q - p) * (2.0f / 3.0f - t) * 6.0f;
  return p;
}

// Example: lightness 100 of 200 gives 0.5, and 0.5 × 255 = 127.5 truncates to 127.
plat::COLORREF ToByte(float v) {
  // Truncation towards zero; the clamp only catches what rounding of the inputs may push out.
  const int b = static_cast<int>(v * 255.0f);
  return static_cast<plat::COLORREF>(std::clamp(b, 0, 255));
}

}  // namespace

plat::COLORREF HslToRgb(float h, float s, float l) {
  // Without saturation the hue plays no part and all three channels equal the lightness.
  if (s == 0.0f) {
    const plat::COLORREF grey = ToByte(l);
    return grey | grey << 8 | grey << 16;
  }
  const float q = l < 0.5f ? l * (1.0f + s) : l + s - l * s;
  const float p = 2.0f * l - q;
  const plat::COLORREF r = ToByte(Channel(p, q, h + 1.0f / 3.0f));
  const plat::COLORREF g = ToByte(Channel(p, q, h));
  const plat::COLORREF b = ToByte(Channel(p, q, h - 1.0f / 3.0f));
  return r | g << 8 | b << 16;
}

plat::COLORREF HslToRgb(const HslValue& hsl) {
  return HslToRgb(static_cast<float>(std::clamp(hsl.hue, 0, 360)) / 360.0f,
                  static_cast<float>(std::clamp(hsl.saturation, 0, 200)) / 200.0f,
                  static_cast<float>(std::clamp(hsl.lightness, 0, 200)) / 200.0f);
}

// Example: 0xFF0000 (blue in COLORREF order) gives b 1, l 0.5 so lightness 100, s 1 so saturation
// 200, and h 4 so hue 240.
HslValue RgbToHsl(plat::COLORREF color) {
  const double r = (color & 0xFF) / 255.0, g = (color >> 8 & 0xFF) / 255.0, b = (color >> 16 & 0xFF) / 255.0;
  const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
  const double l = (hi + lo) / 2;
  HslValue out;
  out.lightness = static_cast<int>(std::lround(l * 200));
  if (hi == lo) return out;
  const double d = hi - lo;
  const double s = l < 0.5 ? d / (hi + lo) : d / (2 - hi - lo);
  double h = 0;
  if (hi == r) {
    h = (g - b) / d + (g < b ? 6 : 0);
  } else if (hi == g) {
    h = (b - r) / d + 2;
  } else {
    h = (r - g) / d + 4;
  }
  // The modulo folds a hue that rounds to 360 (red with a trace of blue) back to 0.
  out.hue = static_cast<int>(std::lround(h * 60)) % 360;
  out.saturation = static_cast<int>(std::lround(s * 200));
  return out;
}

std::unique_ptr<gfx::Bitmap> MakeColorBitmap(int width, int height,
                                             const std::function<plat::COLORREF(int, int)>& colour,
                                             const std::function<bool(int, int)>& transparent) {
  if (width <= 0 || height <= 0) return nullptr;
  auto bitmap = std::make_unique<gfx::Bitmap>(width, height);
  gfx::BitmapData data;
  if (bitmap->LockBits(nullptr, gfx::ImageLockModeWrite, gfx::PixelFormat32bppARGB, &data) != gfx::Ok) return nullptr;
  for (int y = 0; y < height; ++y) {
    // Rows start Stride bytes apart, which the code does not take to be width × 4.
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(data.Scan0) + y * data.Stride);
    for (int x = 0; x < width; ++x) {
      if (transparent && transparent(x, y)) {
        row[x] = 0;
        continue;
      }
      const plat::COLORREF c = colour(x, y);
      // Swaps the red and blue bytes of the COLORREF into ARGB order with full alpha: red 0x0000FF
      // becomes 0xFFFF0000.
      row[x] = 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
    }
  }
  bitmap->UnlockBits(&data);
  return bitmap;
}

}  // namespace Tessel
