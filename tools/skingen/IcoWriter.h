// Writes an icon file (.ico): one entry per picture, each a 32-bit BGRA bitmap (straight alpha,
// rows bottom-up) followed by its 1-bit AND mask (set where the picture is fully transparent),
// as every icon reader expects.
#pragma once

#include <string>
#include <vector>

#include "platform/gfx/Surface.h"

namespace skin {

class IcoWriter {
 public:
  // A square picture of at most 256 pixels (premultiplied ARGB, as the drawing layer holds it).
  void AddImage(const gfx::Surface& picture);
  std::string Encode() const;

 private:
  std::vector<gfx::Surface> m_images;
};

}  // namespace skin
