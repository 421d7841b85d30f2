// The controls and texts of the lighting page.
#pragma once

namespace light_id {

// Control ids run in one consecutive block from 173 to 206, each a distinct value, so a new
// control between two others shifts every id after it.
inline constexpr unsigned kBackground = 173;
inline constexpr unsigned kCaption = 174;
inline constexpr unsigned kTitle = 175;
inline constexpr unsigned kModeArea = 176;
inline constexpr unsigned kModeLabel = 177;
inline constexpr unsigned kMode = 178;
inline constexpr unsigned kValuesArea = 179;
inline constexpr unsigned kColourArea = 180;
inline constexpr unsigned kValuesLabel = 181;
inline constexpr unsigned kReread = 182;
inline constexpr unsigned kBrightnessLabel = 183;
inline constexpr unsigned kBrightness = 184;
inline constexpr unsigned kSpeedLabel = 185;
inline constexpr unsigned kSpeed = 186;
inline constexpr unsigned kColourLabel = 187;
// With kLastPreset this bounds a contiguous block of 195 - 188 + 1 = 8 preset ids, so no other
// control may take an id inside it.
inline constexpr unsigned kFirstPreset = 188;  // 188 ... 195
inline constexpr unsigned kLastPreset = 195;
inline constexpr unsigned kHueLabel = 196;
inline constexpr unsigned kHueBar = 197;
inline constexpr unsigned kPreview = 198;
inline constexpr unsigned kSaturationLabel = 199;
inline constexpr unsigned kSaturation = 200;
inline constexpr unsigned kRedLabel = 201;
inline constexpr unsigned kGreenLabel = 202;
inline constexpr unsigned kBlueLabel = 203;
inline constexpr unsigned kRed = 204;
inline constexpr unsigned kGreen = 205;
inline constexpr unsigned kBlue = 206;

}  // namespace light_id

namespace light_text {

// Text ids are numbered apart from the control ids and typed int, while the control ids above are
// unsigned.
inline constexpr int kTitle = 265;
inline constexpr int kModeLabel = 266;
inline constexpr int kValuesLabel = 267;
inline constexpr int kBrightness = 268;
inline constexpr int kSpeed = 269;
inline constexpr int kColour = 270;
inline constexpr int kHue = 271;
inline constexpr int kSaturation = 272;
// The two reread texts, 275 and 276, stand apart from the label texts 265 to 272.
inline constexpr int kRereadAsk = 275;
inline constexpr int kRereadTitle = 276;

}  // namespace light_text
