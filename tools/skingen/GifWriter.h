// Writes an animated GIF (GIF89a): one global palette of up to 255 colours plus a transparent
// entry, a NETSCAPE2.0 block that loops the animation for ever, and one full-size LZW-coded
// picture per frame with its delay.  Pixels less than half opaque become transparent; the others
// are composited over the matte colour (the background the animation is meant to be shown on),
// so their anti-aliased edges blend into it.  Pictures with more colours than the palette holds
// are reduced by median cut.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/Surface.h"

namespace skin {

class GifWriter {
 public:
  GifWriter(int width, int height, std::uint32_t matteRgb);

  // A picture of the writer's size (premultiplied ARGB, as the drawing layer holds it).
  void AddFrame(const gfx::Surface& picture, int delayCentiseconds);
  // The file's bytes; empty when no frame was added.
  std::string Encode() const;

 private:
  struct Picture {
    std::vector<std::uint32_t> rgb;  // 0xRRGGBB over the matte; kTransparent for a clear pixel
    int delay = 0;
  };
  static constexpr std::uint32_t kTransparent = 0xFF000000u;

  std::vector<std::uint32_t> BuildPalette() const;

  int m_width;
  int m_height;
  std::uint32_t m_matte;
  std::vector<Picture> m_pictures;
};

// The GIF variant of LZW: the indices (each below 1 << minimumCodeSize) coded with a clear code
// first, growing code widths up to 12 bits, a clear code whenever the table is full, and the end
// code.  Returns the packed bytes (least significant bit first), not yet cut into sub-blocks.
std::string GifLzwEncode(const std::vector<std::uint8_t>& indices, int minimumCodeSize);

}  // namespace skin
