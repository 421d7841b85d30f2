// Icons: a small picture kept by handle (window icons with WM_SETICON, the notification-area
// icon).  An icon holds straight (not premultiplied) 0xAARRGGBB pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Types.h"
#include "platform/window/Window.h"

namespace plat {

// Null for a size of 0 or less or a null pixel pointer.
HICON CreateIconFromPixels(int width, int height, const std::uint32_t* argb);
BOOL DestroyIcon(HICON icon);
// The icon's size and pixels; false for null.
bool GetIconPixels(HICON icon, int* width, int* height, std::vector<std::uint32_t>* argb);

}  // namespace plat
