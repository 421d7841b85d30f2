/*
 * Watches the default X display from outside the program. ListenForMaps selects substructure
 * events on the root and drops queued events; WaitForMap then polls until a child of the root is
 * mapped and stops listening; ShowsAFrame reads a four-row band across that window's middle and
 * counts pixels unlike the first. ListenForMaps must run before the program starts, or its map may
 * come earlier.
 */
#include "bench/app/XWindowWatch.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <thread>

namespace {

Display* Dpy(void* display) {
  return static_cast<Display*>(display);
}

}  // namespace

XWindowWatch::XWindowWatch() : m_display(XOpenDisplay(nullptr)) {}

XWindowWatch::~XWindowWatch() {
  if (m_display != nullptr) XCloseDisplay(Dpy(m_display));
}

void XWindowWatch::ListenForMaps() {
  Display* display = Dpy(m_display);
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  // Passing True discards events already queued, so no earlier map is returned.
  XSync(display, True);
}

unsigned long XWindowWatch::WaitForMap(std::chrono::steady_clock::time_point deadline) {
  Display* display = Dpy(m_display);
  const Window root = DefaultRootWindow(display);
  while (std::chrono::steady_clock::now() < deadline) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      // No window manager under Xvfb: the program's windows are children of the root.
      if (event.type == MapNotify && event.xmap.event == root) {
        // Listening stops once found, so later maps don't queue up.
        XSelectInput(display, root, NoEventMask);
        return event.xmap.window;
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  XSelectInput(display, root, NoEventMask);
  return 0;
}

bool XWindowWatch::ShowsAFrame(unsigned long window) {
  Display* display = Dpy(m_display);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return false;
  // A band across the middle: read fast, so the moment the frame lands is seen closely.
  constexpr int kBand = 4;
  if (attributes.height < kBand) return false;
  // The band starts at (height − 4) / 2: height 780 reads rows 388 to 391.
  XImage* image = XGetImage(display, window, 0, (attributes.height - kBand) / 2, static_cast<unsigned>(attributes.width),
                            kBand, AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  const unsigned long first = XGetPixel(image, 0, 0);
  int differing = 0, samples = 0;
  for (int y = 0; y < kBand; ++y) {
    for (int x = 0; x < attributes.width; ++x) {
      ++samples;
      if (XGetPixel(image, x, y) != first) ++differing;
    }
  }
  XDestroyImage(image);
  // Width 1280 gives 5120 samples, so at least 103 must differ from pixel (0, 0).
  return differing * 50 > samples;  // more than 2 % of the band
}
