// The notification-area icon, as a StatusNotifierItem on the session bus.  The item registers
// with the desktop's StatusNotifierWatcher; clicks on it arrive as the Windows mouse messages a
// tray icon sends to its window (WM_LBUTTONDOWN for activation, WM_RBUTTONUP for the context
// menu, WM_MBUTTONUP for the secondary action).  The bus is served on a thread of the icon's own;
// the click handler runs there too, so it should only post a message to its window.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Types.h"

namespace plat {

struct TrayIconImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;  // straight (not premultiplied) 0xAARRGGBB, row by row
};

class TrayIcon {
 public:
  using ClickHandler = std::function<void(UINT mouseMessage, int x, int y)>;

  TrayIcon();
  ~TrayIcon();  // removes the icon
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  // Shows the icon.  False when there is no session bus or the item cannot be exported; the
  // icon may still appear later when a tray host starts (the item registers again then).
  bool Add(const std::wstring& tooltip, const TrayIconImage& image, ClickHandler onClick);
  void SetTooltip(const std::wstring& tooltip);
  void Remove();

  // True while the desktop shows status items (a watcher with a registered host).  Without one
  // the icon is invisible, so a window must not hide itself "to the tray".
  bool IsHostAvailable() const;

  // The bus name the item owns, empty before Add (for tests).
  std::string BusName() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> m_impl;
};

}  // namespace plat
