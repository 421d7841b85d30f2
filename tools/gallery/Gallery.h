// The control gallery: one window holding every control class the factory has registered
// (and the few controls made without it), each shown in a few states, rendered on the
// headless backend into a PNG so a reviewer can look at the whole toolkit at once.
//
// The caller runs the headless backend and points the program folder at a tree with the skin
// images (the build's program folder); RenderGallery builds the window, paints it, writes the
// picture with each control's name above it, and destroys the window again.
#pragma once

#include <string>
#include <vector>

namespace gallery {

struct GalleryResult {
  bool ok = false;
  std::string error;
  // The class names shown, in the order drawn.
  std::vector<std::wstring> shown;
  int width = 0, height = 0;
};

GalleryResult RenderGallery(const std::string& pngPath);

}  // namespace gallery
