// The device settings page's own setting: how long the mouse waits before it sleeps.  The page's
// buttons (firmware checks, pairing, factory reset) act on the whole device and stay with the
// main window.
#pragma once

#include "app/pages/MainPageHandler.h"
#include "app/pages/PageHost.h"

class DeviceSettingsPage : public MainPageHandler {
 public:
  explicit DeviceSettingsPage(PageHost& host) : m_host(host) {}

  void InitControls() override;
  long OnControlMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
  void Refresh() override;
  void ApplyLanguage() override;

  // The sleep times offered: the number shown, its unit text, the stored seconds.
  struct SleepItem {
    int number;
    int unitText;
    int seconds;
  };
  static const SleepItem kSleepItems[16];
  static constexpr int kInitialSleepItem = 5;

 private:
  PageHost& m_host;
};
