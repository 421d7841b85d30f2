// Real client windows on the test's X server, made and activated the way a window manager (or,
// without one, the input focus) would.  Xlib stays out of the tests' own headers.
#pragma once

struct _XDisplay;

class XClientWindows {
 public:
  XClientWindows();
  ~XClientWindows();
  XClientWindows(const XClientWindows&) = delete;
  XClientWindows& operator=(const XClientWindows&) = delete;

  bool Connected() const { return m_display != nullptr; }
  // A mapped top-level window with that WM_CLASS.
  unsigned long Create(const char* instance, const char* className);
  // Names the window in the root window's _NET_ACTIVE_WINDOW.
  void Activate(unsigned long window);
  // Removes _NET_ACTIVE_WINDOW, then gives the window the input focus.
  void FocusWithoutWindowManager(unsigned long window);

 private:
  _XDisplay* m_display = nullptr;
};
