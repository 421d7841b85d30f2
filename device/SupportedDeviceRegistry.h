// Where the catalog registers the USB identities the program supports: the device manager
// implements this.
#pragma once

#include <string>

class SupportedDeviceRegistry {
 public:
  virtual ~SupportedDeviceRegistry() = default;
  virtual void ClearSupportedDevices() = 0;
  // One identity (vid, pid) of model devType in connection mode devMode; text is always empty.
  virtual void AddSupportedDevice(int vid, int pid, const std::wstring& text, int devType, int devMode) = 0;
};
