// The hot-plug listener of the program: every arrival or removal the monitor reports becomes a
// WM_DEVICECHANGE posted to the windows registered for HID device interfaces (the main window,
// and the pairing dialog while it is open).
#pragma once

#include "platform/os/HotplugMonitor.h"

namespace plat {

class HidInterfaceBroadcaster final : public HotplugListener {
 public:
  void OnDeviceInterfaceChange(UINT event, const std::string& interfacePath) override;
};

}  // namespace plat
