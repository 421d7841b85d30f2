#include "tests/platform/window/RootResources.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace plat_test {

RootResources::RootResources(const std::string& text) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return;
  XChangeProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  XSync(display, False);
  m_display = display;
}

RootResources::~RootResources() {
  auto* display = static_cast<Display*>(m_display);
  if (display == nullptr) return;
  XDeleteProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER);
  XCloseDisplay(display);
}

}  // namespace plat_test
