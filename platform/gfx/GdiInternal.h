// Internal to the drawing layer: what GDI handles and device contexts hold.
#pragma once

#include <optional>
#include <vector>

#include "platform/gfx/CairoSupport.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/GdiTypes.h"
#include "platform/gfx/TextEngine.h"

namespace gfx {

struct GdiObject {
  int selections = 0;  // device contexts (and their saved states) that hold the object
  bool stock = false;  // stock objects are never deleted
};

struct GdiBitmap : GdiObject {
  Surface pixels;  // top-down, premultiplied ARGB
  detail::CairoSurfacePtr cairo;
};

struct GdiFont : GdiObject {
  LOGFONTW logFont;
  detail::FontSpec spec;
  bool antialias = true;
};

struct GdiBrush : GdiObject {
  COLORREF color = 0;
};

struct GdiRegion : GdiObject {
  RECT rect;
};

struct DeviceContext {
  struct State {
    HFONT font = nullptr;
    COLORREF textColor = 0x000000;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    int stretchMode = BLACKONWHITE;
    POINT viewport;
    std::optional<RECT> clip;  // surface coordinates
  };

  Surface* window = nullptr;  // the surface of a DC made by CreateSurfaceDC
  bool memory = false;        // made by CreateCompatibleDC
  POINT device;               // where the DC's (0, 0) lies on the surface, before the viewport
  HBITMAP bitmap = nullptr;   // selected into a memory DC
  State state;
  std::vector<State> saved;

  // Cairo's view of the window surface, remade when the window layer resizes it.
  detail::CairoSurfacePtr windowCairo;
  const void* windowCairoPixels = nullptr;
  int windowCairoWidth = 0;
  int windowCairoHeight = 0;

  Surface* Target();
  // The Cairo surface over Target() (flushed, ready for direct pixel access too), or null.
  cairo_surface_t* CairoTarget();
  int OffsetX() const { return device.x + state.viewport.x; }
  int OffsetY() const { return device.y + state.viewport.y; }
  // The rectangle of the surface that drawing may touch: surface bounds ∩ clip.
  RECT Bounds();
  // A Cairo context on the target, translated to the DC's origin and clipped; null without a
  // target.
  detail::CairoPtr NewCairo();
};

// Writes done to Target() pixels directly (not through Cairo) are announced with this.
void MarkDirty(HDC dc);

// Opaque fill of a logical rectangle (FillRect and ExtTextOut's ETO_OPAQUE).
void FillOpaqueRect(HDC dc, const RECT& rect, COLORREF color);

// The font of the DC, or the default GUI font.
const GdiFont& SelectedFont(HDC dc);

RECT Intersect(const RECT& a, const RECT& b);
inline bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace gfx
