// Colours: Color is ARGB (0xAARRGGBB); COLORREF is 0x00BBGGRR.
#pragma once

#include <cstdint>

#include "platform/Types.h"

namespace gfx {

struct Color {
  std::uint32_t argb = 0xFF000000u;

  constexpr Color() = default;
  constexpr explicit Color(std::uint32_t value) : argb(value) {}
  constexpr Color(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b)
      : argb(static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(r) << 16 |
             static_cast<std::uint32_t>(g) << 8 | b) {}

  constexpr std::uint8_t GetA() const { return static_cast<std::uint8_t>(argb >> 24); }
  constexpr std::uint8_t GetR() const { return static_cast<std::uint8_t>(argb >> 16); }
  constexpr std::uint8_t GetG() const { return static_cast<std::uint8_t>(argb >> 8); }
  constexpr std::uint8_t GetB() const { return static_cast<std::uint8_t>(argb); }
  constexpr std::uint32_t GetValue() const { return argb; }
  constexpr plat::COLORREF ToCOLORREF() const {
    return static_cast<plat::COLORREF>(GetB()) << 16 | static_cast<plat::COLORREF>(GetG()) << 8 | GetR();
  }
  static constexpr Color FromCOLORREF(plat::COLORREF c, std::uint8_t alpha = 255) {
    return Color(alpha, static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                 static_cast<std::uint8_t>(c >> 16));
  }
  constexpr bool operator==(const Color&) const = default;
};

}  // namespace gfx
