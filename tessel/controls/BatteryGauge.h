// The battery level as segments cut from a level image, shared by the battery control and the
// device list.  Five segments at 95 % or more, four at 75-94, three at 50-74, two at 25-49; from
// 0 to 24 a red bar of one segment's width instead; nothing for a negative level.  Segments are
// `segmentWidth` wide, `segmentWidth + 2` apart, as high as the level image.
#pragma once

#include <memory>

#include "platform/Types.h"
#include "platform/gfx/Gdiplus.h"

namespace Tessel {

class BatteryGauge {
 public:
  static constexpr std::uint32_t kLowColor = 0xFFFF0000;

  // The number of segments a level shows: 5 ... 2, 1 for the red bar (0-24), 0 below 0.
  static int SegmentCount(int level);
  // The segment width the level image gives: (its width - 6) / 5, never below 1.
  static int SegmentWidthFor(int imageWidth);

  // Draws the level with its first segment at (x, y).  Without a level image nothing is drawn.
  static void Draw(gfx::Graphics& g, gfx::Image* levelImage, int segmentWidth, int x, int y, int level);
  // The same, at most `limit` segments (the charging sweep); limit < 0 = no limit.
  static void Draw(gfx::Graphics& g, gfx::Image* levelImage, int segmentWidth, int x, int y, int level, int limit);
};

// A skin image the caller owns, from the skin folder (an absolute path as it is); null when it
// cannot be read.
std::unique_ptr<gfx::Image> LoadSkinImage(const wchar_t* file);

}  // namespace Tessel
