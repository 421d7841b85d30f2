// Resources of a module.  The toolkit's windows load a few images and fonts by resource id: the
// scroll-bar skins 102 and 101 of the library, an icon of the host program, a font.  On this
// platform a module has no resource section; instead each module's resources are registered
// here under (module, id, type), either as a file or as a function that makes the image.  The
// library registers its own (LibraryModule()) at start-up; a host registers its resources under
// the instance it gives Manager::SetInstance.  Types compare without regard to case.
#pragma once

#include <functional>
#include <memory>

#include "platform/Types.h"
#include "platform/gfx/Image.h"

namespace Tessel {

using plat::CString;
using plat::HINSTANCE;

class MResource {
 public:
  using ImageMaker = std::function<std::unique_ptr<gfx::Image>()>;

  MResource() = delete;

  // A later registration of the same (module, id, type) replaces the earlier one.
  static void RegisterFile(HINSTANCE module, unsigned id, const CString& type, const CString& path);
  static void RegisterImage(HINSTANCE module, unsigned id, const CString& type, ImageMaker maker);
  static void Unregister(HINSTANCE module, unsigned id, const CString& type);

  // The image of a resource, null when there is none or it cannot be decoded.
  static std::unique_ptr<gfx::Image> LoadImage(HINSTANCE module, unsigned id, const CString& type);
  // The file of a file resource ("" when the resource is not a file).
  static CString FilePath(HINSTANCE module, unsigned id, const CString& type);

  // The library's own module handle.
  static HINSTANCE LibraryModule();
};

}  // namespace Tessel
