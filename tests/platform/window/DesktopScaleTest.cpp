// The desktop's scale from its sources, and the first rectangle of a window enlarged by it.
#include "platform/window/DesktopScale.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(DesktopScale, XftDpiIsReadFromTheResourceLines) {
  struct Case {
    const char* resources;
    double dpi;
  } cases[] = {
      {"Xft.dpi:\t192\n", 192},
      {"Xcursor.size:\t48\nXft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 144},
      {"Xft.dpi: 120", 120},              // no line end, spaces
      {"Xft.dpi:\t96\nXft.dpi:\t192\n", 192},  // the later line wins
      {"Xft.dpi:\tlarge\n", 0},
      {"Xft.dpi:\t-96\n", 0},
      {"Xft.dpix:\t192\n*dpi:\t192\n", 0},  // other names
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(XftDpiFromResources(c.resources), c.dpi) << c.resources;
}

TEST(DesktopScale, TheFirstSourceThatSaysSomethingDecides) {
  struct Case {
    DesktopScaleSources sources;
    double scale;
  } cases[] = {
      {{}, 1.0},
      {{"Xft.dpi:\t192\n", "", "", 0}, 2.0},
      {{"Xft.dpi:\t144\n", "2", "3", 0}, 1.5},  // Xft.dpi before the hints
      {{"", "2", "3", 0}, 2.0},
      {{"", "", "1.25", 0}, 1.25},
      {{"", "x", "1.75", 0}, 1.75},            // a hint that is not a number says nothing
      {{"Xft.dpi:\t192\n", "", "", 1.5}, 1.5},  // Wayland's output scale first
      {{"Xft.dpi:\t72\n", "", "", 0}, 1.0},     // never below 1
      {{"", "12", "", 0}, 4.0},                 // nor beyond 4
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(DesktopScaleFrom(c.sources), c.scale) << c.sources.xResources << "|" << c.sources.gdkScale;
  }
}

TEST(DesktopScale, TheFirstRectangleGrowsWithTheScaleAndStaysInTheWorkArea) {
  const RECT work{0, 0, 3840, 2120};
  struct Case {
    double scale;
    RECT work;
    RECT expected;
  } cases[] = {
      {1.0, work, {0, 0, 1280, 780}},
      {1.5, work, {0, 0, 1920, 1170}},
      {2.0, work, {0, 0, 2560, 1560}},
      // 2560 x 1560 in 2560 x 1400: shrunk evenly to the height.
      {2.0, RECT{0, 40, 2560, 1440}, {0, 40, 2297, 1440}},
      {2.0, RECT{}, {0, 0, 2560, 1560}},  // no work area known
  };
  for (const Case& c : cases) {
    const RECT r = ScaledFirstWindowRect(RECT{0, 0, 1280, 780}, c.scale, c.work);
    EXPECT_EQ(r.left, c.expected.left) << c.scale;
    EXPECT_EQ(r.top, c.expected.top) << c.scale;
    EXPECT_EQ(r.right, c.expected.right) << c.scale;
    EXPECT_EQ(r.bottom, c.expected.bottom) << c.scale;
  }
}

TEST(DesktopScale, AWindowTakesTheLargestScaleAtWhichItFits) {
  const RECT work{0, 40, 1920, 1080};  // 1920 x 1040
  struct Case {
    double scale;
    int width, height;
    RECT work;
    double expected;
  } cases[] = {
      {2.0, 430, 230, work, 2.0},
      {2.0, 800, 500, work, 2.0},
      {2.0, 1280, 780, work, 1040.0 / 780.0},  // the height decides
      {2.0, 1200, 300, work, 1.6},             // the width decides
      {1.5, 2000, 300, work, 1.0},             // too wide at 100 %: never shrunk below it
      {1.0, 430, 230, work, 1.0},
      {2.0, 1280, 780, RECT{}, 2.0},  // no work area known
      {2.0, 0, 0, work, 1.0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(FittingScale(c.scale, c.width, c.height, c.work), c.expected) << c.width << "x" << c.height;
  }
}

// Wayland: a high-DPI window's surface against its size in the compositor's units.
TEST(DesktopScale, TheOutputScaleTurnsPixelsIntoTheCompositorsUnitsAndBack) {
  EXPECT_DOUBLE_EQ(OutputScaleOf(640, 1280), 2.0);
  EXPECT_DOUBLE_EQ(OutputScaleOf(640, 640), 1.0);
  EXPECT_DOUBLE_EQ(OutputScaleOf(0, 1280), 0.0);  // unknown: says nothing
  EXPECT_DOUBLE_EQ(OutputScaleOf(640, 0), 0.0);
  struct Case {
    double scale;
    int pixels, units;
  } cases[] = {
      {2.0, 2560, 1280}, {2.0, 1, 1}, {2.0, 0, 0}, {1.5, 1920, 1280}, {1.0, 1281, 1281}, {0.0, 99, 99}, {3.0, -30, -10},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PixelsToUnits(c.pixels, c.scale), c.units) << c.scale << " " << c.pixels;
  }
  // A pointer position in units lands on the pixel grid of the layout.
  EXPECT_EQ(UnitsToPixels(100, 2.0), 200);
  EXPECT_EQ(UnitsToPixels(101, 1.5), 152);
  EXPECT_EQ(UnitsToPixels(-10, 3.0), -30);
  EXPECT_EQ(UnitsToPixels(77, 1.0), 77);
  EXPECT_EQ(UnitsToPixels(77, 0.0), 77);
}

}  // namespace
}  // namespace plat
