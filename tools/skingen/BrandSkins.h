// Painters of the brand pictures: the emblem and word mark (logos, the tray icon) and the busy
// animations.
#pragma once

#include "tools/skingen/SkinManifest.h"

namespace skin {

// The emblem filling a square box: a hexagon ring holding an accent chevron.
void DrawEmblem(cairo_t* cr, double x, double y, double size, bool backing);

void PaintLogo(Canvas& c, const Frame& f);
void PaintLoadingLogo(Canvas& c, const Frame& f);
void PaintTrayIcon(Canvas& c, const Frame& f);
// One picture of the busy ring (f.index of f.count pictures, one turn in all).
void PaintBusyRing(Canvas& c, const Frame& f);

}  // namespace skin
