// One cached skin image of a window: the decoded image (shared with every other window that
// opened the same file, through the process's image cache) and its frame geometry.  Entries live
// until the window's PaintManager clears its caches; controls hold non-owning pointers.
#pragma once

#include <memory>

#include "platform/Types.h"
#include "platform/gfx/Image.h"

namespace Tessel {

struct ImgResInfo {
  std::unique_ptr<gfx::Image> image;
  int frameWidth = 0;   // image width / frame count
  int frameHeight = 0;  // image height
  int frameCount = 1;
  plat::CString name;  // file name as asked for (file entries)
  unsigned resId = 0;  // resource id (resource entries)

  gfx::Image* GetImage() const { return image.get(); }
};

}  // namespace Tessel
