// What the program asks of the screen: the primary screen's size and the effective DPI of the
// monitor at the top-left corner.  The display backend installs the query; without one there
// is no monitor and the size is 0 x 0.
#pragma once

#include <functional>
#include <string>

namespace plat {

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_SWAPBUTTON = 23;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
constexpr int SM_CXMAXIMIZED = 61;
constexpr int SM_CYMAXIMIZED = 62;
constexpr int SM_CXDRAG = 68;
constexpr int SM_CYDRAG = 69;
constexpr int SM_XVIRTUALSCREEN = 76;
constexpr int SM_YVIRTUALSCREEN = 77;
constexpr int SM_CXVIRTUALSCREEN = 78;
constexpr int SM_CYVIRTUALSCREEN = 79;
constexpr int SM_CMONITORS = 80;

constexpr unsigned SPI_GETWORKAREA = 0x0030;
constexpr unsigned SPI_GETMOUSEHOVERWIDTH = 0x0062;
constexpr unsigned SPI_GETMOUSEHOVERHEIGHT = 0x0064;
constexpr unsigned SPI_GETMOUSEHOVERTIME = 0x0066;
constexpr unsigned SPI_GETWHEELSCROLLLINES = 0x0068;

struct ScreenInfo {
  int width = 0;
  int height = 0;
  bool hasMonitor = false;
  // The DPI figure of the monitor: dpiAvailable false when the backend cannot tell at all (it
  // counts as 96), dpiQueryFailed when asking failed.
  bool dpiAvailable = false;
  bool dpiQueryFailed = false;
  int dpiX = 96;
  // The work area (the screen without panels and docks); an empty one means the whole screen.
  int workX = 0;
  int workY = 0;
  int workWidth = 0;
  int workHeight = 0;
};

using ScreenQuery = std::function<ScreenInfo()>;
void SetScreenQuery(ScreenQuery query);
ScreenInfo QueryScreen();

// Screen size and work area from the query; the double-click rectangle (4 x 4), drag
// distance (4), icon sizes (32, 16), caption height and scroll bar width (0: windows have no
// frame), the monitor count (1 with a monitor).
int GetSystemMetrics(int index);

// SPI_GETWORKAREA fills a RECT (left, top, right, bottom ints) with the work area;
// SPI_GETMOUSEHOVERTIME / WIDTH / HEIGHT and SPI_GETWHEELSCROLLLINES fill an unsigned.
// Returns 0 for another action or a null pointer.
int SystemParametersInfoW(unsigned action, unsigned param, void* out, unsigned winIni);
inline int SystemParametersInfo(unsigned a, unsigned p, void* o, unsigned w) { return SystemParametersInfoW(a, p, o, w); }

// The effective DPI of the monitor (96 when the backend cannot tell).
int GetMonitorDpi();
// The work area as left, top, right, bottom.
void GetWorkArea(int* left, int* top, int* right, int* bottom);

// The process asked for unscaled pixels (the Windows DPI awareness switch).
void SetProcessDPIAware();
bool IsProcessDPIAware();

// A plain message box of the system, outside the skinned toolkit (start-up messages).
using PlainMessageBox = std::function<void(const std::wstring& text, const std::wstring& caption)>;
void SetPlainMessageBox(PlainMessageBox show);
void ShowPlainMessageBox(const std::wstring& text, const std::wstring& caption);

}  // namespace plat
