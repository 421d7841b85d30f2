// The controls of the main window as data: one row per control with its id, class, owner page,
// skin, frame count, text id, font and the rule that places it, and the rule itself
// (LayoutRectOf).  InitUI creates one control per row, UISize places every row, ApplyLanguage
// gives every row its text again.
//
// Geometry: the window's standard client area is 1280 x 780 and s = client height / 780.  Frame
// rows follow the window edges (LayoutCoord: (mw * W + mh * H + add) / div + off).  Page rows are
// given at s = 1 and scaled about the page origin (230, 75): the offset from the origin and the
// size are each multiplied by s and truncated.
#pragma once

#include <cstdint>
#include <span>

#include "tessel/core/CRect.h"

// One coordinate that follows the client width W and height H.
struct LayoutCoord {
  int mw = 0;
  int mh = 0;
  int add = 0;
  int div = 1;
  int off = 0;
  constexpr int Value(int width, int height) const { return (mw * width + mh * height + add) / div + off; }
};

enum class RectRule : std::uint8_t {
  NotPlaced,      // keeps its empty rectangle
  Anchored,       // the four coordinates follow the window edges, never scaled
  Scaled,         // page coordinates scaled about the page origin
  CentredScaled,  // width and height scaled, centred horizontally, top scaled from 0
  ByModel,        // scaled; `page` for the types 101, 103, 105, 107, `other` for the rest
  KeyButtons,     // scaled; `page` is relative to the key page's button row (top 0)
};

struct LayoutRect {
  RectRule rule = RectRule::NotPlaced;
  LayoutCoord l, t, r, b;
  Tessel::CRect page;
  Tessel::CRect other;
};

// Row flags.
enum LayoutFlag : unsigned {
  kHiddenAtBuild = 1u << 0,
  kArea = 1u << 1,     // a background child (CreateArea), drawn under the controls
  kCentred = 1u << 2,  // centred text
  kMultiLine = 1u << 3,
  kCaptionColour = 1u << 4,  // the caption text colour
  kChecked = 1u << 5,
  kBoldFace = 1u << 6,    // font style flag 1
  kTitleIsCue = 1u << 7,  // the text id is the edit's cue text, not its title
  kKaiFont = 1u << 8,     // the title face "楷体"
  // How the control's notifications reach its page: by default only clicks (code 2).
  kRouteAnyCode = 1u << 9,      // every code (lists, sliders, edits)
  kRouteEditClosed = 1u << 10,  // only the end of an in-place edit (code 29)
};

struct LayoutRow {
  unsigned id = 0;
  const wchar_t* cls = L"";
  unsigned page = 0;  // 0: the window; 49 ... 56: that page container
  const wchar_t* skin = nullptr;
  int frames = 1;
  int text = 0;     // title (or cue) text id
  int tooltip = 0;  // tooltip text id
  int font = 0;     // font size at s = 1 (0: the control's own)
  unsigned flags = 0;
  LayoutRect rect;
  const wchar_t* literal = nullptr;  // a fixed title that is not a language text
  const wchar_t* group = nullptr;    // radio group name
  const wchar_t* skin2 = nullptr;    // second image (switch on image, list button, icon ...)
  int showMode = -1;                 // picture show mode (mode, value)
  int showValue = 0;
};

// Coordinate helpers for the tables.
constexpr LayoutCoord At(int v) {
  return {0, 0, v, 1, 0};
}
constexpr LayoutCoord FromW(int off) {
  return {1, 0, 0, 1, off};
}
constexpr LayoutCoord FromH(int off) {
  return {0, 1, 0, 1, off};
}
constexpr LayoutCoord HalfW(int off) {
  return {1, 0, 0, 2, off};
}
constexpr LayoutCoord HalfH(int off) {
  return {0, 1, 0, 2, off};
}
// (W - width) / 2 + off.
constexpr LayoutCoord CentreW(int width, int off) {
  return {1, 0, -width, 2, off};
}

constexpr LayoutRect NotPlaced() {
  return {};
}
constexpr LayoutRect Anchored(LayoutCoord l, LayoutCoord t, LayoutCoord r, LayoutCoord b) {
  return {RectRule::Anchored, l, t, r, b, {}, {}};
}
constexpr LayoutRect Fixed(int l, int t, int r, int b) {
  return Anchored(At(l), At(t), At(r), At(b));
}
constexpr LayoutRect Scaled(int l, int t, int r, int b) {
  return {RectRule::Scaled, {}, {}, {}, {}, {l, t, r, b}, {}};
}
constexpr LayoutRect CentredScaled(int l, int t, int r, int b) {
  return {RectRule::CentredScaled, {}, {}, {}, {}, {l, t, r, b}, {}};
}
constexpr LayoutRect ByModel(Tessel::CRect full, Tessel::CRect other) {
  return {RectRule::ByModel, {}, {}, {}, {}, full, other};
}
constexpr LayoutRect KeyButtons(int l, int r, int height) {
  return {RectRule::KeyButtons, {}, {}, {}, {}, {l, 0, r, height}, {}};
}

constexpr int kLayoutHeight = 780;
constexpr int kLayoutWidth = 1280;
constexpr int kPageOriginX = 230;
constexpr int kPageOriginY = 75;

// Every control of the window, in creation order: the frame and the home page, the key page,
// the performance page, the lighting page, the macro page, the text page, the performance
// options and the device settings page.
std::span<const LayoutRow> MainWindowRows();
// The page containers (49 ... 56) and the tab control are rows of the frame.

// The tab items: item id, text id, icon, page id, in insertion order.
struct TabItemRow {
  unsigned item;
  int text;
  const wchar_t* icon;
  unsigned page;
};
std::span<const TabItemRow> MainWindowTabs();

// The models with the lift-off distance and the high-speed mode.
constexpr bool HasFullPerformanceOptions(int devType) {
  return devType == 101 || devType == 103 || devType == 105 || devType == 107;
}

// The row of buttons 76 and 75 for a function type of the key page; -1: they stay where they are.
int KeyButtonRowTop(int functionType);

// A page value scaled and truncated.
constexpr int ScaleTerm(int value, float scale) {
  return static_cast<int>(static_cast<float>(value) * scale);
}

// Where a row goes in a client area of width x height for the selected model, with the key
// page's button row at keyRowTop (at s = 1).  An empty rectangle: not placed.  frameScale is the
// desktop's scale the window was enlarged by (FrameScale): the frame is laid out for the
// unscaled size and enlarged by it, and the pages grow from the enlarged page origin.
Tessel::CRect LayoutRectOf(const LayoutRow& row, int width, int height, int devType, int keyRowTop = 210,
                           float frameScale = 1.0f);
// The frame's scale in a client area of that height for a window enlarged by windowScale: the
// window's scale, or less when the window had to shrink to fit the screen; never more (a
// maximised window keeps its frame and scales its pages only).
float FrameScale(double windowScale, int height);
