// The HSL colour model shared by the palettes.  Components in the palettes' units: hue 0-360,
// saturation 0-200, lightness 0-200 (divided by 360, 200 and 200 before the conversion).
// Colours are COLORREF values (0x00BBGGRR).
//
// The conversion to RGB works in single precision and truncates each channel towards zero, so
// grey at lightness 100 is 0x7F7F7F (127.5 truncated) and the palettes' colours come out the
// same on every machine.
#pragma once

#include "platform/Types.h"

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

}  // namespace Tessel
