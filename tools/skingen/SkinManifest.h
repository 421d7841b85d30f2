// Every image of the skin folder (skins/theme1/): its file name, size, frame count and what it
// is, and the painter that draws it.  This table is the one list of the skin: the generator
// draws exactly these files, and the tests hold the program's code and data to it.
//
// Adding an image: write (or reuse) a painter in one of the *Skins.cpp files and add one row to
// the table in SkinManifest.cpp with the name the code uses ('/' between folders), the size of
// the whole file and the number of frames side by side.  The painter draws one frame at a time.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "tools/skingen/Canvas.h"

namespace skin {

// One frame to paint: a state of a strip, a picture of an animation or one size of an icon.
// The canvas is translated so the frame's top-left corner is (0, 0) and clipped to the frame.
struct Frame {
  int index = 0;  // frame of the strip (PNG), picture of the animation (GIF); 0 for an icon
  int count = 1;  // frames of the strip or pictures of the animation
  double w = 0;   // size of the frame in pixels
  double h = 0;
};

using Painter = void (*)(Canvas& canvas, const Frame& frame);

enum class SkinFormat {
  Png,  // a strip of frames side by side
  Gif,  // an animation (looping for ever), composited over a matte colour
  Ico,  // an icon file with 16, 32 and 48 pixel entries (32-bit, with an AND mask)
};

struct SkinImage {
  std::string_view name;  // relative to the skin folder, '/' between folders
  int width = 0;          // of the whole file
  int height = 0;
  int frames = 1;  // frames of the strip, left to right; the width divides by it
  std::string_view what;
  Painter paint = nullptr;
  SkinFormat format = SkinFormat::Png;
  int pictures = 0;         // Gif: pictures of the animation
  int delayCs = 0;          // Gif: delay after each picture, 1/100 s
  std::uint32_t matte = 0;  // Gif: the 0xRRGGBB background the animation is shown on
};

// The whole skin, in a fixed order.
std::span<const SkinImage> SkinManifest();
// The entry for a name ('/' or '\' between folders), null when the skin has no such image.
const SkinImage* FindSkinImage(std::string_view name);

// The entry sizes of the icon files.
constexpr int kIconSizes[] = {16, 32, 48};

// The program's icon for the desktop (menus, launchers, software centres): the tray icon's
// drawing at the sizes of the icon theme's fixed-size folders.
constexpr std::string_view kProgramIconImage = "Cindral.ico";
constexpr int kDesktopIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

}  // namespace skin
