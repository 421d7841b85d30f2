/*
 * Keeps an icon's pixels in a heap record whose address serves as the HICON. Creation copies width
 * × height pixels from the caller, DestroyIcon deletes the record, and GetIconPixels copies the
 * size and pixels back to whichever outputs are non-null.
 */
#include "platform/window/Icon.h"

namespace plat {

struct IconHandle {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;
};

HICON CreateIconFromPixels(int width, int height, const std::uint32_t* argb) {
  if (width <= 0 || height <= 0 || argb == nullptr) return nullptr;
  auto* icon = new IconHandle;
  icon->width = width;
  icon->height = height;
  icon->argb.assign(argb, argb + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  return icon;
}

BOOL DestroyIcon(HICON icon) {
  if (icon == nullptr) return 0;
  delete icon;
  return 1;
}

bool GetIconPixels(HICON icon, int* width, int* height, std::vector<std::uint32_t>* argb) {
  if (icon == nullptr) return false;
  if (width != nullptr) *width = icon->width;
  if (height != nullptr) *height = icon->height;
  if (argb != nullptr) *argb = icon->argb;
  return true;
}

}  // namespace plat
