// orvek-driver on the SDL backend under a virtual X server: it starts with the simulated
// devices, and a second start brings the first one's window forward and ends with 0.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "tests/app/ChildProcess.h"
#include "tests/support/TempDir.h"

// Last: Xlib defines macros (None, Status ...) that other headers use as names.
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xatom.h>
// clang-format on

namespace {

using namespace std::chrono_literals;
using app_test::ChildProcess;

const std::string kProgram = ORVEK_PROGRAM_DIR "orvek-driver";
const std::string kTitle = "ORVEK Driver（Q3）";

// Whether a window titled kTitle is mapped and viewable somewhere below root.
bool Viewable(Display* display, Window window, Atom netName, Atom utf8) {
  Atom type;
  int format;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool match = false;
  if (XGetWindowProperty(display, window, netName, 0, 256, False, utf8, &type, &format, &count, &after, &data) ==
          Success &&
      data != nullptr) {
    match = std::string(reinterpret_cast<char*>(data), count) == kTitle;
    XFree(data);
  }
  if (match) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable) return true;
  }
  Window root, parent, *children = nullptr;
  unsigned int n = 0;
  bool found = false;
  if (XQueryTree(display, window, &root, &parent, &children, &n)) {
    for (unsigned int i = 0; i < n && !found; ++i) found = Viewable(display, children[i], netName, utf8);
    if (children != nullptr) XFree(children);
  }
  return found;
}

bool MainWindowViewable() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  const bool viewable = Viewable(display, DefaultRootWindow(display), XInternAtom(display, "_NET_WM_NAME", False),
                                 XInternAtom(display, "UTF8_STRING", False));
  XCloseDisplay(display);
  return viewable;
}

bool WaitUntilViewable(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (MainWindowViewable()) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

TEST(DriverSdl, SecondStartBringsTheHiddenFirstWindowForward) {
  const char* display = std::getenv("DISPLAY");
  ASSERT_NE(display, nullptr) << "run under xvfb-run";
  testing_support::TempDir root;
  auto env = app_test::IsolatedEnvironment(root.Path().string());
  env["DISPLAY"] = display;
  if (const char* auth = std::getenv("XAUTHORITY")) env["XAUTHORITY"] = auth;
  env["TESSEL_BACKEND"] = "sdl";
  env["ORVEK_REPORT_READY"] = "1";

  // Started by the desktop's autostart: hidden, only in the tray.
  ChildProcess first(kProgram, {"--simulate", "-autorun"}, env);
  ASSERT_TRUE(first.WaitForLine("ready", 60s)) << first.Errors();
  EXPECT_FALSE(MainWindowViewable());

  ChildProcess second(kProgram, {"--simulate"}, env);
  EXPECT_EQ(second.Wait(60s), 0) << second.Errors();
  EXPECT_TRUE(WaitUntilViewable(10s));

  first.Signal(SIGTERM);
  EXPECT_EQ(first.Wait(60s), 0) << first.Errors();
}

}  // namespace
