// The HSL colour model shared by the palettes.  Components in the palettes' units: hue 0-360,
// saturation 0-200, lightness 0-200 (divided by 360, 200 and 200 before the conversion).
// Colours are COLORREF values (0x00BBGGRR).
//
// The conversion to RGB works in single precision and truncates each channel towards zero, so
// grey at lightness 100 is 0x7F7F7F (127.5 truncated) and the palettes' colours come out the
// same on every machine.
#pragma once

#include <functional>
#include <memory>

#include "platform/Types.h"
#include "platform/gfx/Bitmap.h"

namespace Tessel {

struct HslValue {
  int hue = 0;         // 0-360
  int saturation = 0;  // 0-200
  int lightness = 0;   // 0-200
  bool operator==(const HslValue&) const = default;
};

// h, s and l in 0...1 (h outside is wrapped by the channel rule).
plat::COLORREF HslToRgb(float h, float s, float l);
// In the palettes' units; values outside their ranges are clamped first.
plat::COLORREF HslToRgb(const HslValue& hsl);
// The nearest HSL value in the palettes' units (hue 0 for greys).
HslValue RgbToHsl(plat::COLORREF color);

// An opaque width × height bitmap whose pixel (x, y) is colour(x, y) (a COLORREF), or a
// transparent one where transparent(x, y) says so; null for an empty size.  The palettes
// draw their gradients from these.
std::unique_ptr<gfx::Bitmap> MakeColorBitmap(int width, int height,
                                             const std::function<plat::COLORREF(int, int)>& colour,
                                             const std::function<bool(int, int)>& transparent = nullptr);

}  // namespace Tessel
