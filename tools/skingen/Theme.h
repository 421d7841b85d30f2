// The colours of the skin: cool graphite surfaces from near black upwards, light grey glyphs and
// text, and the toolkit's accent (Manager's selection colour, ARGB 0xFF49FFE6) for hover,
// selection and focus.  Every painter takes its colours from here, so the whole skin changes
// together.
#pragma once

#include <cstdint>

namespace skin {

// A straight (not premultiplied) colour with channels 0 ... 1.
struct Rgba {
  double r = 0, g = 0, b = 0, a = 1;

  constexpr Rgba WithAlpha(double alpha) const { return {r, g, b, alpha}; }
  // Mixes towards other by t (0 = this colour, 1 = other); alpha mixes too.
  constexpr Rgba Mix(const Rgba& other, double t) const {
    return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t, a + (other.a - a) * t};
  }
  // Lighter (amount > 0) or darker (amount < 0) by mixing with white or black.
  constexpr Rgba Shade(double amount) const {
    return amount >= 0 ? Mix({1, 1, 1, a}, amount) : Mix({0, 0, 0, a}, -amount);
  }
};

constexpr Rgba Hex(std::uint32_t rgb, double alpha = 1.0) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

namespace theme {

// Surfaces, darkest first.
constexpr Rgba kWindow = Hex(0x0C0F12);    // the window background
constexpr Rgba kColumn = Hex(0x101317);    // the tab column, wells
constexpr Rgba kCaption = Hex(0x13171B);   // caption and footer strips
constexpr Rgba kPanel = Hex(0x161A1F);     // page panels
constexpr Rgba kContent = Hex(0x1C2127);   // content areas on the panels
constexpr Rgba kRaised = Hex(0x262C34);    // buttons, knobs
constexpr Rgba kRaisedHi = Hex(0x2F3640);  // hovered buttons
constexpr Rgba kWell = Hex(0x0E1114);      // edit fields, list wells

// Lines.
constexpr Rgba kLine = Hex(0x262D35);      // hairlines between surfaces
constexpr Rgba kBorder = Hex(0x37404A);    // control borders
constexpr Rgba kBorderHi = Hex(0x4B5663);  // stronger borders

// Glyphs and text.
constexpr Rgba kText = Hex(0xE8EDF1);
constexpr Rgba kGlyph = Hex(0xA3ADB8);     // resting glyphs
constexpr Rgba kGlyphOff = Hex(0x4A525B);  // disabled glyphs

// The accent and its darker tones.
constexpr Rgba kAccent = Hex(0x49FFE6);
constexpr Rgba kAccentMid = Hex(0x2DCDB8);
constexpr Rgba kAccentDeep = Hex(0x147A6E);
constexpr Rgba kAccentOff = Hex(0x3E5A56);  // a checked but disabled control

// Signals.
constexpr Rgba kDanger = Hex(0xE5484D);  // hovered close button
constexpr Rgba kRecord = Hex(0xFF4F5E);  // the macro record dot

}  // namespace theme

// The four states of a button strip, left to right.
enum class State { Normal = 0, Hover = 1, Pressed = 2, Disabled = 3 };

}  // namespace skin
