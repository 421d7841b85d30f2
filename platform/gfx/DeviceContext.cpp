#include "platform/gfx/DeviceContext.h"

namespace gfx {

struct DeviceContext {
  Surface* target = nullptr;
  int originX = 0;
  int originY = 0;
};

HDC CreateSurfaceDC(Surface* target, int originX, int originY) {
  return new DeviceContext{target, originX, originY};
}

void DeleteSurfaceDC(HDC dc) { delete dc; }

Surface* GetDCSurface(HDC dc) { return dc != nullptr ? dc->target : nullptr; }

}  // namespace gfx
