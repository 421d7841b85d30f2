// The scale the desktop asks windows to be drawn at, read the way Linux desktops publish it:
// the X resource Xft.dpi (GNOME, KDE and Xfce set it) and the GDK_SCALE and QT_SCALE_FACTOR
// hints; an output scale (Wayland) when a caller has one.  The window layer turns it into the
// monitor's effective DPI (96 x scale) and, for a process that is not DPI aware, into the
// factor its windows are enlarged by.
#pragma once

#include <string>

#include "platform/window/Geometry.h"

namespace plat {

// Where the desktop's scale can come from; empty or zero when a source says nothing.
struct DesktopScaleSources {
  std::string xResources;  // the RESOURCE_MANAGER text of the X display
  std::string gdkScale;    // GDK_SCALE
  std::string qtScale;     // QT_SCALE_FACTOR
  double outputScale = 0;  // Wayland: drawable pixels per window unit
};

// The DPI of an "Xft.dpi:" line of X resources; 0 when there is none or it is not a number.
double XftDpiFromResources(const std::string& resources);
// The scale the sources ask for, first of: the Wayland output scale, Xft.dpi / 96, GDK_SCALE,
// QT_SCALE_FACTOR; 1 when none says anything.  Kept within 1 ... 4: windows are never shrunk,
// and a figure beyond 4 is a broken setting rather than a screen.
double DesktopScaleFrom(const DesktopScaleSources& sources);
// The sources of the running desktop: the X display's resources (when DISPLAY is set and can be
// opened) and the environment.  outputScale is left to the caller (it needs a window).
DesktopScaleSources ReadDesktopScaleSources();

// The factor the window layer enlarges windows by: 1 for a DPI aware process, else the
// monitor's effective DPI / 96 (never below 1).
double GetWindowScale();
// The rectangle a window laid out for rect at scale 1 takes on this screen: its size times
// GetWindowScale(), shrunk evenly when it would not fit in the work area, and moved into it.
// The layout of the main window scales with its height, so a shrunk window stays whole.
RECT ScaledFirstWindowRect(const RECT& rect);
// The same for a given scale and work area (what the one above uses).
RECT ScaledFirstWindowRect(const RECT& rect, double scale, const RECT& workArea);
// The scale a window of width x height (at 100 %) is drawn at so that it fits in the work area:
// scale, or less when the enlarged window would not fit; never below 1 (a window too large at
// 100 % is a matter of its own layout).  An empty work area means no limit.
double FittingScale(double scale, int width, int height, const RECT& workArea);

// ---- Wayland ----
// A Wayland compositor counts window sizes and pointer positions in its own units; a high-DPI
// window's surface holds outputScale pixels per unit.  Our windows are laid out in pixels.

// The output scale of a high-DPI window: its drawable width over its window width (SDL's
// SDL_GetWindowSizeInPixels against SDL_GetWindowSize); 0 when either is unknown.
double OutputScaleOf(int windowWidth, int drawableWidth);
// A length in pixels in the compositor's units (at least 1 for a positive length), and a
// position in those units in pixels.
int PixelsToUnits(int pixels, double outputScale);
int UnitsToPixels(int units, double outputScale);

}  // namespace plat
