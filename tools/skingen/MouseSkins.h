// Painters of the model pictures under device/: a stylised top view of each mouse body.
//
// The key page picture (<body>_top.png, 300 pixels high) is drawn at the model layout's scale:
// the callouts of data/device/<model>.xml point at its buttons (the layout's key page picture
// control places it with its right edge at x 360 and its top at y -15).  In picture pixels every
// body has its main buttons' anchors at y 55, the wheel at y 90, DPI+ and DPI- at y 130 and 160,
// the DPI cycle button at y 245, the reverse button at y 280 (all on the centre line) and the
// forward and back side buttons at x 8, y 145 and 195.
//
// The device list picture (<body>.png) is the same body half as large again, lit, on a glow.
#pragma once

#include "tools/skingen/SkinManifest.h"

namespace skin {

void PaintKestrelTop(Canvas& c, const Frame& f);
void PaintMerlinTop(Canvas& c, const Frame& f);
void PaintMerlin2Top(Canvas& c, const Frame& f);
void PaintHobbyTop(Canvas& c, const Frame& f);

void PaintKestrelHero(Canvas& c, const Frame& f);
void PaintMerlinHero(Canvas& c, const Frame& f);
void PaintMerlin2Hero(Canvas& c, const Frame& f);
void PaintHobbyHero(Canvas& c, const Frame& f);

// Scale and margin of the device list pictures against the key page pictures.
constexpr double kHeroScale = 1.5;
constexpr int kHeroMargin = 30;

}  // namespace skin
