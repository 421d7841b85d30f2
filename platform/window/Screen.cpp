/*
 * Holds two functions installed by the display backend, the screen query and the message box, both
 * under one mutex. Each caller copies the function under that mutex and calls the copy outside it,
 * so the installed code may block or call back in. Metrics and SPI values derive from one
 * QueryScreen result or are constants. The DPI-awareness switch is a separate atomic flag.
 */
#include "platform/window/Screen.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/os/TextConvert.h"

namespace plat {
namespace {
std::mutex g_lock;
ScreenQuery g_query;
PlainMessageBox g_messageBox;
std::atomic<bool> g_dpiAware{false};
}  // namespace

void SetScreenQuery(ScreenQuery query) {
  std::lock_guard<std::mutex> guard(g_lock);
  g_query = std::move(query);
}

ScreenInfo QueryScreen() {
  ScreenQuery query;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    query = g_query;
  }
  // With no query installed the caller gets a default ScreenInfo: 0 x 0, no monitor, DPI
  // unavailable.
  return query ? query() : ScreenInfo{};
}

void GetWorkArea(int* left, int* top, int* right, int* bottom) {
  ScreenInfo info = QueryScreen();
  int l = 0, t = 0, w = info.width, h = info.height;
  // Both work dimensions must be positive, else the whole screen from (0,0) is used. For example,
  // a 1920 x 1080 screen with work area y 32 and height 1048 gives right 1920 and bottom 1080.
  if (info.workWidth > 0 && info.workHeight > 0) {
    l = info.workX;
    t = info.workY;
    w = info.workWidth;
    h = info.workHeight;
  }
  if (left != nullptr) *left = l;
  if (top != nullptr) *top = t;
  if (right != nullptr) *right = l + w;
  if (bottom != nullptr) *bottom = t + h;
}

int GetSystemMetrics(int index) {
  ScreenInfo info = QueryScreen();
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN: return info.width;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN: return info.height;
    case SM_XVIRTUALSCREEN:
    // The virtual screen is the primary screen at the origin.
    case SM_YVIRTUALSCREEN: return 0;
    case SM_CXFULLSCREEN:
    case SM_CXMAXIMIZED: {
      int l, r;
      GetWorkArea(&l, nullptr, &r, nullptr);
      return r - l;
    }
    case SM_CYFULLSCREEN:
    case SM_CYMAXIMIZED: {
      int t, b;
      GetWorkArea(nullptr, &t, nullptr, &b);
      return b - t;
    }
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG: return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CMONITORS: return info.hasMonitor ? 1 : 0;
    // Other indices, the scroll bar, caption and button-swap ones among them, are 0.
    default: return 0;
  }
}

int SystemParametersInfoW(unsigned action, unsigned /*param*/, void* out, unsigned /*winIni*/) {
  if (out == nullptr) return 0;
  switch (action) {
    case SPI_GETWORKAREA: {
      int* r = static_cast<int*>(out);
      // The caller's buffer must hold four ints.
      GetWorkArea(&r[0], &r[1], &r[2], &r[3]);
      return 1;
    }
    case SPI_GETMOUSEHOVERTIME: *static_cast<unsigned*>(out) = 400; return 1;
    case SPI_GETMOUSEHOVERWIDTH:
    case SPI_GETMOUSEHOVERHEIGHT: *static_cast<unsigned*>(out) = 4; return 1;
    case SPI_GETWHEELSCROLLLINES: *static_cast<unsigned*>(out) = 3; return 1;
    default: return 0;
  }
}

int GetMonitorDpi() {
  ScreenInfo info = QueryScreen();
  // A usable reading wins, so 144 stays 144; anything else, including 0 or a failed query, falls
  // back to 96.
  return info.dpiAvailable && !info.dpiQueryFailed && info.dpiX > 0 ? info.dpiX : 96;
}

void SetProcessDPIAware() { g_dpiAware = true; }
bool IsProcessDPIAware() { return g_dpiAware; }

void SetPlainMessageBox(PlainMessageBox show) {
  std::lock_guard<std::mutex> guard(g_lock);
  g_messageBox = std::move(show);
}

void ShowPlainMessageBox(const std::wstring& text, const std::wstring& caption) {
  PlainMessageBox show;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    show = g_messageBox;
  }
  if (show) {
    show(text, caption);
  } else {
    // Without an installed box the message goes to stderr as "caption: text" in UTF-8.
    std::fprintf(stderr, "%s: %s\n", ToUtf8(caption).c_str(), ToUtf8(text).c_str());
  }
}

}  // namespace plat
