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

}  // namespace
}  // namespace plat
