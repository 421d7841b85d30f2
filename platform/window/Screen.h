// What the program asks of the screen: the primary screen's size and the effective DPI of the
// monitor at the top-left corner.  The display backend installs the query; without one there
// is no monitor and the size is 0 x 0.
#pragma once

#include <functional>
#include <string>

namespace plat {

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;

struct ScreenInfo {
  int width = 0;
  int height = 0;
  bool hasMonitor = false;
  // The DPI figure of the monitor: dpiAvailable false when the backend cannot tell at all (it
  // counts as 96), dpiQueryFailed when asking failed.
  bool dpiAvailable = false;
  bool dpiQueryFailed = false;
  int dpiX = 96;
};

using ScreenQuery = std::function<ScreenInfo()>;
void SetScreenQuery(ScreenQuery query);
ScreenInfo QueryScreen();

int GetSystemMetrics(int index);

// The process asked for unscaled pixels (the Windows DPI awareness switch).
void SetProcessDPIAware();
bool IsProcessDPIAware();

// A plain message box of the system, outside the skinned toolkit (start-up messages).
using PlainMessageBox = std::function<void(const std::wstring& text, const std::wstring& caption)>;
void SetPlainMessageBox(PlainMessageBox show);
void ShowPlainMessageBox(const std::wstring& text, const std::wstring& caption);

}  // namespace plat
