/*
 * Works out the desktop's scale and uses it to size windows. DesktopScaleFrom takes the first
 * source that gives a positive figure from what ReadDesktopScaleSources gathers and clamps it to 1
 * through 4. The rectangle and fitting helpers shrink an enlarged window to the work area, and the
 * Wayland helpers convert between pixels and compositor units.
 */
#include "platform/window/DesktopScale.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/window/Screen.h"

namespace plat {
namespace {

constexpr double kMinScale = 1.0;
constexpr double kMaxScale = 4.0;

// A positive number, or 0.
double ParsePositive(const std::string& text) {
  if (text.empty()) return 0;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // Trailing blanks are allowed and anything else after the number returns 0: "1.5 " gives 1.5,
  // "2x" and "-1" give 0.
  if (end == text.c_str() || !std::isfinite(value) || value <= 0) return 0;
  while (*end == ' ' || *end == '\t') ++end;
  return *end == 0 ? value : 0;
}

std::string Trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r");
  // A text of only blanks gives an empty string.
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

std::string EnvText(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? v : "";
}

}  // namespace

double XftDpiFromResources(const std::string& resources) {
  std::istringstream lines(resources);
  std::string line;
  double dpi = 0;
  while (std::getline(lines, line)) {
    const auto colon = line.find(':');
    if (colon == std::string::npos || Trimmed(line.substr(0, colon)) != "Xft.dpi") continue;
    // A later line wins, as it does for the X resource database.
    dpi = ParsePositive(Trimmed(line.substr(colon + 1)));
  }
  return dpi;
}

double DesktopScaleFrom(const DesktopScaleSources& sources) {
  double scale = 0;
  if (sources.outputScale > 0) {
    scale = sources.outputScale;
  } else if (const double dpi = XftDpiFromResources(sources.xResources); dpi > 0) {
    // Xft.dpi 144 gives 1.5; 480 gives 5, which the clamp below lowers to 4.
    scale = dpi / 96.0;
  } else if (const double gdk = ParsePositive(Trimmed(sources.gdkScale)); gdk > 0) {
    scale = gdk;
  } else if (const double qt = ParsePositive(Trimmed(sources.qtScale)); qt > 0) {
    scale = qt;
  } else {
    // A source that is present but unparseable counts as silent, so the next source is tried.
    scale = 1;
  }
  return std::clamp(scale, kMinScale, kMaxScale);
}

DesktopScaleSources ReadDesktopScaleSources() {
  DesktopScaleSources sources;
  sources.gdkScale = EnvText("GDK_SCALE");
  sources.qtScale = EnvText("QT_SCALE_FACTOR");
  if (!EnvText("DISPLAY").empty()) {
    // A connection of our own for one property read: the resources are set once per session.
    if (Display* display = XOpenDisplay(nullptr)) {
      if (const char* text = XResourceManagerString(display)) sources.xResources = text;
      // The connection is closed at once; only the resource string, copied into a std::string, is
      // kept.
      XCloseDisplay(display);
    }
  }
  return sources;
}

double GetWindowScale() {
  // A DPI aware process draws at the real size itself, so the layer does not enlarge it.
  if (IsProcessDPIAware()) return 1.0;
  return std::clamp(GetMonitorDpi() / 96.0, kMinScale, kMaxScale);
}

RECT ScaledFirstWindowRect(const RECT& rect, double scale, const RECT& workArea) {
  double width = RectWidth(rect) * scale;
  double height = RectHeight(rect) * scale;
  const int workWidth = RectWidth(workArea), workHeight = RectHeight(workArea);
  if (workWidth > 0 && workHeight > 0 && (width > workWidth || height > workHeight)) {
    // Both sides share one factor, so the aspect ratio stays: 800x600 at scale 2 is 1600x1200, and
    // in a 1920x1080 work area fit is min(1.2, 0.9) = 0.9, giving 1440x1080.
    const double fit = std::min(workWidth / width, workHeight / height);
    width *= fit;
    height *= fit;
  }
  const int w = static_cast<int>(std::lround(width)), h = static_cast<int>(std::lround(height));
  int left = rect.left, top = rect.top;
  if (workWidth > 0 && workHeight > 0) {
    // Keeps the window's right and bottom edges inside the work area, moving it left or up when
    // needed.
    left = std::clamp(left, static_cast<int>(workArea.left), static_cast<int>(workArea.right) - w);
    top = std::clamp(top, static_cast<int>(workArea.top), static_cast<int>(workArea.bottom) - h);
  }
  return RECT{left, top, left + w, top + h};
}

double FittingScale(double scale, int width, int height, const RECT& workArea) {
  // A scale of at most 1 or an empty window returns 1 at once.
  if (scale <= 1.0 || width <= 0 || height <= 0) return 1.0;
  const int workWidth = RectWidth(workArea), workHeight = RectHeight(workArea);
  if (workWidth > 0 && workHeight > 0) {
    // For 1000x700 at scale 2 in 1920x1080 the limits are 1.92 and about 1.54, so about 1.54 is
    // returned.
    scale = std::min({scale, static_cast<double>(workWidth) / width, static_cast<double>(workHeight) / height});
  }
  return std::max(scale, 1.0);
}

double OutputScaleOf(int windowWidth, int drawableWidth) {
  if (windowWidth <= 0 || drawableWidth <= 0) return 0;
  // A drawable 2560 wide in a window 1280 wide gives 2.
  return static_cast<double>(drawableWidth) / windowWidth;
}

int PixelsToUnits(int pixels, double outputScale) {
  if (outputScale <= 0 || outputScale == 1.0) return pixels;
  const int units = static_cast<int>(std::lround(pixels / outputScale));
  // A positive length never rounds to 0 units: 1 pixel at scale 3 is lround(0.33) = 0, raised to
  // 1.
  return pixels > 0 ? std::max(units, 1) : units;
}

int UnitsToPixels(int units, double outputScale) {
  if (outputScale <= 0 || outputScale == 1.0) return units;
  return static_cast<int>(std::lround(units * outputScale));
}

RECT ScaledFirstWindowRect(const RECT& rect) {
  RECT work;
  GetWorkArea(&work.left, &work.top, &work.right, &work.bottom);
  return ScaledFirstWindowRect(rect, GetWindowScale(), work);
}

}  // namespace plat
