// GDI pixel operations: block copies, stretching, alpha blending, gradient and solid fills.
// Coordinates are logical (the DC's viewport origin applies); the DC's clip limits what is
// written.  Every call returns FALSE (0) for a null DC or invalid arguments.
#pragma once

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/GdiTypes.h"

namespace gfx {

// Copies the pixels (alpha included) of the source rectangle to the destination: SRCCOPY; or
// fills the destination with opaque black or white (BLACKNESS, WHITENESS; no source needed).
// Other raster operations give FALSE.  Source and destination may overlap.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop);

// SRCCOPY from a source rectangle scaled to the destination rectangle; a negative width or
// height on one side mirrors (x = width - 1 with -width covers pixels 0 ... width - 1).  HALFTONE (SetStretchBltMode of the destination) filters,
// the other modes take the nearest pixel.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop);

// Source over destination with constant alpha SourceConstantAlpha, and with the source's own
// (premultiplied) alpha when AlphaFormat is AC_SRC_ALPHA; without it every source pixel counts
// as opaque.  Scales like StretchBlt.  FALSE for a BlendOp other than AC_SRC_OVER, a negative
// size or a source rectangle outside the source surface.
BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, BLENDFUNCTION blend);

// Rectangle gradients (GRADIENT_FILL_RECT_H: UpperLeft's colour at its x, LowerRight's at its
// x; _V the same along y).  The vertices' alpha is written too (straight alpha, stored
// premultiplied).  Triangle meshes are not supported (FALSE).
BOOL GradientFill(HDC dc, const TRIVERTEX* vertices, UINT vertexCount, const void* mesh, UINT meshCount, DWORD mode);

// Opaque fill with the brush's colour.  Returns non-zero on success.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);

}  // namespace gfx
