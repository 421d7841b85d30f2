/*
 * Maps a battery level to a segment count and draws that many segments side by side, each cut from
 * the level image; a red bar replaces them in the lowest band. Also loads skin images for the
 * controls that use the gauge.
 */
#include "tessel/controls/BatteryGauge.h"

#include <algorithm>

#include "platform/gfx/ImageCache.h"
#include "tessel/core/Manager.h"

namespace Tessel {

int BatteryGauge::SegmentCount(int level) {
  if (level < 0) return 0;
  if (level >= 95) return 5;
  if (level >= 75) return 4;
  if (level >= 50) return 3;
  if (level >= 25) return 2;
  return 1;
}

int BatteryGauge::SegmentWidthFor(int imageWidth) {
  // A 56-pixel image gives (56 - 6) / 5 = 10.
  return std::max((imageWidth - 6) / 5, 1);
}

void BatteryGauge::Draw(gfx::Graphics& g, gfx::Image* levelImage, int segmentWidth, int x, int y, int level) {
  Draw(g, levelImage, segmentWidth, x, y, level, -1);
}

void BatteryGauge::Draw(gfx::Graphics& g, gfx::Image* levelImage, int segmentWidth, int x, int y, int level,
                        int limit) {
  if (levelImage == nullptr || segmentWidth <= 0) return;
  const int height = static_cast<int>(levelImage->GetHeight());
  const int count = SegmentCount(level);
  if (count == 0) return;
  if (count == 1) {
    gfx::SolidBrush red{gfx::Color(kLowColor)};
    g.FillRectangle(&red, x, y, segmentWidth, height);
    // The red bar ignores limit, so the charging sweep does not change it.
    return;
  }
  const int shown = limit < 0 ? count : std::min(count, limit);
  const int imageWidth = static_cast<int>(levelImage->GetWidth());
  for (int i = 0; i < shown; ++i) {
    // The level image is cut left to right; a narrow image repeats its first segment.
    const int srcX = (i + 1) * segmentWidth <= imageWidth ? i * segmentWidth : 0;
    // With width 10, segments sit 12 apart. A 30-pixel image supplies slices 0, 10 and 20, and a
    // fourth segment reuses slice 0.
    g.DrawImage(levelImage, gfx::Rect(x + i * (segmentWidth + 2), y, segmentWidth, height), srcX, 0, segmentWidth,
                height, gfx::UnitPixel);
  }
}

std::unique_ptr<gfx::Image> LoadSkinImage(const wchar_t* file) {
  // Null or empty names return null without asking the image cache.
  if (file == nullptr || *file == 0) return nullptr;
  return gfx::ImageCache::Shared().Open(SkinFilePath(file));
}

}  // namespace Tessel
