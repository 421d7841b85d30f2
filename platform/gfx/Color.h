// Colours: Color is ARGB (0xAARRGGBB) with straight (not premultiplied) alpha; COLORREF is
// 0x00BBGGRR.  Surfaces store premultiplied pixels: ToPremultiplied/FromPremultiplied convert.
#pragma once

#include <cstdint>

#include "platform/Types.h"

namespace gfx {

using ARGB = std::uint32_t;
using plat::COLORREF;

// Default construction gives opaque black, 0xFF000000, not transparent.
struct Color {
  std::uint32_t argb = 0xFF000000u;

  constexpr Color() = default;
  constexpr explicit Color(std::uint32_t value) : argb(value) {}
  // The three-channel form is fully opaque: Color(1, 2, 3) holds 0xFF010203.
  constexpr Color(std::uint8_t r, std::uint8_t g, std::uint8_t b) : Color(255, r, g, b) {}
  constexpr Color(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b)
      : argb(static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(r) << 16 |
             static_cast<std::uint32_t>(g) << 8 | b) {}

  constexpr std::uint8_t GetA() const { return static_cast<std::uint8_t>(argb >> 24); }
  constexpr std::uint8_t GetR() const { return static_cast<std::uint8_t>(argb >> 16); }
  constexpr std::uint8_t GetG() const { return static_cast<std::uint8_t>(argb >> 8); }
  constexpr std::uint8_t GetB() const { return static_cast<std::uint8_t>(argb); }
  constexpr std::uint8_t GetAlpha() const { return GetA(); }
  constexpr std::uint8_t GetRed() const { return GetR(); }
  constexpr std::uint8_t GetGreen() const { return GetG(); }
  constexpr std::uint8_t GetBlue() const { return GetB(); }
  constexpr std::uint32_t GetValue() const { return argb; }
  constexpr void SetValue(std::uint32_t value) { argb = value; }
  // Moves red to the low byte and blue to the third and drops alpha: 0x80112233 gives 0x00332211.
  constexpr plat::COLORREF ToCOLORREF() const {
    return static_cast<plat::COLORREF>(GetB()) << 16 | static_cast<plat::COLORREF>(GetG()) << 8 | GetR();
  }
  constexpr void SetFromCOLORREF(plat::COLORREF c) { *this = FromCOLORREF(c); }
  // Inverse of ToCOLORREF; the top byte of c is never read, and alpha comes from the argument,
  // opaque by default.
  static constexpr Color FromCOLORREF(plat::COLORREF c, std::uint8_t alpha = 255) {
    return Color(alpha, static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                 static_cast<std::uint8_t>(c >> 16));
  }
  static constexpr ARGB MakeARGB(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return Color(a, r, g, b).argb;
  }
  constexpr bool operator==(const Color&) const = default;
};

constexpr COLORREF RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<COLORREF>(r) | static_cast<COLORREF>(g) << 8 | static_cast<COLORREF>(b) << 16;
}
constexpr std::uint8_t GetRValue(COLORREF c) { return static_cast<std::uint8_t>(c); }
constexpr std::uint8_t GetGValue(COLORREF c) { return static_cast<std::uint8_t>(c >> 8); }
constexpr std::uint8_t GetBValue(COLORREF c) { return static_cast<std::uint8_t>(c >> 16); }

// Straight ARGB to the premultiplied pixel a surface stores (each colour channel scaled by
// alpha / 255, rounded) and back (rounded; a pixel with alpha 0 gives 0).
constexpr std::uint32_t ToPremultiplied(Color c) {
  const std::uint32_t a = c.GetA();
  // Adding 127 before the division rounds to nearest: red 255 at alpha 128 gives (32640 + 127) /
  // 255 = 128.
  auto scale = [a](std::uint32_t v) { return (v * a + 127) / 255; };
  return a << 24 | scale(c.GetR()) << 16 | scale(c.GetG()) << 8 | scale(c.GetB());
}
constexpr Color FromPremultiplied(std::uint32_t pixel) {
  const std::uint32_t a = pixel >> 24;
  // Zero alpha carries no colour, so transparent black is returned and the division below never
  // sees a zero divisor.
  if (a == 0) return Color(0u);
  auto unscale = [a](std::uint32_t v) {
    // Adding half of alpha rounds to nearest, e.g. channel 64 at alpha 128 gives (16320 + 64) /
    // 128 = 128; a channel above alpha would exceed 255 and is clamped.
    const std::uint32_t r = (v * 255 + a / 2) / a;
    return static_cast<std::uint8_t>(r > 255 ? 255 : r);
  };
  return Color(static_cast<std::uint8_t>(a), unscale(pixel >> 16 & 0xFF), unscale(pixel >> 8 & 0xFF),
               unscale(pixel & 0xFF));
}

}  // namespace gfx
