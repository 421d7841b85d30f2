// The hot-plug source of a running system: a libudev monitor on the hidraw subsystem.  It takes
// "udev" events (sent after the rules ran, so permissions of a new node are already set), keeps
// only "add" and "remove", and reads a node's vendor, product and interface number from its hid
// and usb_interface parents.
#pragma once

#include <atomic>
#include <string>
#include <thread>

#include "platform/os/HotplugMonitor.h"

struct udev;
struct udev_monitor;
struct udev_device;

namespace plat {

class UdevHotplugSource final : public HotplugEventSource {
 public:
  UdevHotplugSource() = default;
  ~UdevHotplugSource() override;
  UdevHotplugSource(const UdevHotplugSource&) = delete;
  UdevHotplugSource& operator=(const UdevHotplugSource&) = delete;

  bool Start(HotplugRawSink& sink) override;
  void Stop() override;

 private:
  void ReceiveLoop(HotplugRawSink* sink);
  void ReportPresentNodes(HotplugRawSink& sink);
  void Release();

  ::udev* m_udev = nullptr;
  ::udev_monitor* m_monitor = nullptr;
  int m_stop_fd = -1;
  std::thread m_thread;
};

// The HID_ID property of a hid device, "bus:vendor:product" in hexadecimal
// ("0003:00007768:00006D26").  False when the text has another form.
bool ParseHidId(const std::string& text, HidNodeIdentity& identity);

// Vendor, product (HID_ID of the hid parent) and interface number (bInterfaceNumber of the
// usb_interface parent, -1 without one) of a hidraw node.
bool HidrawNodeIdentity(::udev_device* device, HidNodeIdentity& identity);

}  // namespace plat
