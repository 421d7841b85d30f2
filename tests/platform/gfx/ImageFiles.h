// Small image files made by the tests themselves: animated GIFs and 32-bit ICOs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gfx_test {

struct GifFrame {
  std::vector<std::uint8_t> indices;  // width × height palette indices
  int delayCentiseconds = 0;
};

// A GIF89a of width × height with a global palette (RGB triples, 4 entries) and a NETSCAPE loop
// count (-1 = no loop block).
std::string MakeGif(int width, int height, const std::vector<std::uint32_t>& paletteRgb,
                    const std::vector<GifFrame>& frames, int loopCount);

// An ICO with one 32-bit BGRA image of straight ARGB pixels (rows from the top).
std::string MakeIco(int width, int height, const std::vector<std::uint32_t>& argb);

}  // namespace gfx_test
