// The device context of the drawing layer (HDC in the toolkit's signatures).  A DC draws into a
// Surface: a window's backing surface (the window layer creates those DCs for painting) or the
// bitmap selected into a memory DC.  The drawing layer grows the DC's state (selected objects,
// clipping, colours); the window layer needs only the three functions below.
#pragma once

#include "platform/gfx/Surface.h"

namespace gfx {

struct DeviceContext;
using HDC = DeviceContext*;

// A DC that draws into target, with (originX, originY) of the DC at that point of the surface.
// The surface must outlive the DC.
HDC CreateSurfaceDC(Surface* target, int originX = 0, int originY = 0);
void DeleteSurfaceDC(HDC dc);
// The surface the DC draws into now, or null.
Surface* GetDCSurface(HDC dc);

}  // namespace gfx
