/*
 * Treats pixels as 32-bit values with alpha in the top byte, compares them channel by channel,
 * finds the rectangle of non-background pixels and checks a surface against a PNG in the source
 * tree. MatchesGolden either rewrites that PNG when ORVEK_UPDATE_GOLDEN is "1", or loads it and
 * reports the pixel with the largest channel difference. On any mismatch it saves the actual image
 * so it can be inspected.
 */
#include "tests/support/PixelTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace gfx_test {

// Each of the four channels is checked on its own: at tolerance 1, 0xFF102030 and 0xFF112131 are
// near, but 0xFF102030 and 0xFF122030 are not.
bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
  return std::abs(A(a) - A(b)) <= tolerance && std::abs(R(a) - R(b)) <= tolerance &&
         std::abs(G(a) - G(b)) <= tolerance && std::abs(B(a) - B(b)) <= tolerance;
}

std::string Hex(std::uint32_t pixel) {
  char text[16];
  // %08X pads to eight digits, so 0xFF prints as 0x000000FF.
  std::snprintf(text, sizeof text, "0x%08X", pixel);
  return text;
}

plat::RECT InkBounds(const gfx::Surface& surface, std::uint32_t background) {
  // Starts inverted, with left at the width and right at 0, so the first ink pixel sets all four
  // edges; right and bottom are exclusive.
  plat::RECT r{surface.Width(), surface.Height(), 0, 0};
  for (int y = 0; y < surface.Height(); ++y)
    for (int x = 0; x < surface.Width(); ++x)
      if (surface.PixelAt(x, y) != background) {
        r.left = std::min(r.left, x);
        r.top = std::min(r.top, y);
        r.right = std::max(r.right, x + 1);
        r.bottom = std::max(r.bottom, y + 1);
      }
  // With no ink, right stays at or below left, and the result becomes an all-zero rectangle; a
  // single ink pixel at (3, 4) gives {3, 4, 4, 5}.
  if (r.right <= r.left) r = plat::RECT{};
  return r;
}

::testing::AssertionResult MatchesGolden(const gfx::Surface& surface, const std::string& folder,
                                         const std::string& name, int tolerance) {
  const std::filesystem::path golden = std::filesystem::path(ORVEK_SOURCE_DIR) / folder / (name + ".png");
  const char* update = std::getenv("ORVEK_UPDATE_GOLDEN");
  // Only the exact value "1" writes the image; any other value compares it.
  if (update != nullptr && std::string(update) == "1") {
    if (!surface.SavePng(golden.string())) return ::testing::AssertionFailure() << "cannot write " << golden;
    return ::testing::AssertionSuccess() << "wrote " << golden;
  }
  gfx::Surface expected;
  if (!expected.LoadPng(golden.string()))
    return ::testing::AssertionFailure() << "no expected image " << golden << " (ORVEK_UPDATE_GOLDEN=1 writes it)";
  // A relative path, so the file lands in the working directory of the test run.
  const std::string actualPath = name + ".actual.png";
  if (expected.Width() != surface.Width() || expected.Height() != surface.Height()) {
    surface.SavePng(actualPath);
    return ::testing::AssertionFailure() << "size " << surface.Width() << "x" << surface.Height() << ", expected "
                                         << expected.Width() << "x" << expected.Height() << "; see " << actualPath;
  }
  int worst = 0, wx = 0, wy = 0;
  for (int y = 0; y < surface.Height(); ++y)
    for (int x = 0; x < surface.Width(); ++x) {
      const std::uint32_t a = surface.PixelAt(x, y), b = expected.PixelAt(x, y);
      const int d =
          std::max({std::abs(A(a) - A(b)), std::abs(R(a) - R(b)), std::abs(G(a) - G(b)), std::abs(B(a) - B(b))});
      // Only a strictly larger difference replaces the worst, so the first pixel in row order with
      // the maximum difference is the one reported.
      if (d > worst) worst = d, wx = x, wy = y;
    }
  // The tolerance applies to the largest single-channel difference over the whole image.
  if (worst <= tolerance) return ::testing::AssertionSuccess();
  surface.SavePng(actualPath);
  return ::testing::AssertionFailure() << name << ": channel difference " << worst << " at (" << wx << ", " << wy
                                       << "): " << Hex(surface.PixelAt(wx, wy)) << " vs expected "
                                       << Hex(expected.PixelAt(wx, wy)) << "; see " << actualPath;
}

}  // namespace gfx_test
