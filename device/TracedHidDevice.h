// A HID device that writes every report it sends and reads to the diagnostic trace.  The device
// manager puts it around an opened device only while the trace is on, so an untraced run pays
// nothing per report.
#pragma once

#include <memory>
#include <string>

#include "device/HidBackend.h"

class TracedHidDevice : public HidDevice {
 public:
  TracedHidDevice(std::unique_ptr<HidDevice> device, std::string path);

  int Write(const unsigned char* data, std::size_t length) override;
  int ReadTimeout(unsigned char* data, std::size_t length, int milliseconds) override;
  bool GetProductString(std::wstring& text) override { return m_device->GetProductString(text); }
  std::wstring LastError() override { return m_device->LastError(); }

  // The device itself, wrapped when the trace is on.
  static std::unique_ptr<HidDevice> WrapIfTracing(std::unique_ptr<HidDevice> device, const std::string& path);

 private:
  std::unique_ptr<HidDevice> m_device;
  std::string m_path;
};
