// Client windows on the test's X server.
#include "tests/app/XClientWindows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// XOpenDisplay(nullptr) connects to the display named by the DISPLAY environment variable; if that
// fails, m_display stays null, Connected() reports false, and the other methods, which pass
// m_display straight to Xlib, assume a live connection.
XClientWindows::XClientWindows() : m_display(XOpenDisplay(nullptr)) {}

XClientWindows::~XClientWindows() {
  if (m_display != nullptr) XCloseDisplay(m_display);
}

unsigned long XClientWindows::Create(const char* instance, const char* className) {
  const Window w = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 100, 100, 0, 0, 0);
  XClassHint hint{const_cast<char*>(instance), const_cast<char*>(className)};
  XSetClassHint(m_display, w, &hint);
  XMapWindow(m_display, w);
  // XSync flushes the requests and waits for the server, so the window exists, carries its
  // WM_CLASS and is mapped before its id reaches the caller.
  XSync(m_display, False);
  return w;
}

void XClientWindows::Activate(unsigned long window) {
  Window w = window;
  // Replaces the root window's property with one 32-bit WINDOW item, the way a window manager
  // publishes which window is active; XSync makes the change visible before returning.
  XChangeProperty(m_display, DefaultRootWindow(m_display), XInternAtom(m_display, "_NET_ACTIVE_WINDOW", False),
                  XA_WINDOW, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&w), 1);
  XSync(m_display, False);
}

void XClientWindows::FocusWithoutWindowManager(unsigned long window) {
  // With the property gone, only the input focus tells which window is active, as on a display
  // with no window manager; RevertToParent hands the focus to the parent if this window
  // disappears.
  XDeleteProperty(m_display, DefaultRootWindow(m_display), XInternAtom(m_display, "_NET_ACTIVE_WINDOW", False));
  XSetInputFocus(m_display, window, RevertToParent, CurrentTime);
  XSync(m_display, False);
}
