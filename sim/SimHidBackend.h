// The simulated HID bus: the devices plugged into it are what the HID seam lists and opens.
// Each interface of a plugged device gets a node ("sim/hidrawN", the lowest free number, as the
// kernel numbers hidraw nodes); every collection of an interface is listed with that node's path.
// Plugging and unplugging tell the hot-plug sinks (SimHotplugSource) what udev would tell the
// program: add with the node's identity, remove without it.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "device/HidBackend.h"
#include "platform/os/HotplugMonitor.h"
#include "sim/SimDevice.h"

namespace sim {

class SimHidBackend final : public HidBackend {
 public:
  SimHidBackend();
  ~SimHidBackend() override;
  SimHidBackend(const SimHidBackend&) = delete;
  SimHidBackend& operator=(const SimHidBackend&) = delete;

  // Plugging a device that is plugged in already does nothing.
  void Plug(const std::shared_ptr<SimDevice>& device);
  // Open handles of the device fail from now on (reads and writes return -1).
  void Unplug(const std::shared_ptr<SimDevice>& device);
  void UnplugAll();

  // The node of one interface ("" when the device is not plugged in), the node of the command
  // collection, and the device-interface path hot-plug reports for a node.
  std::string NodePath(const SimDevice& device, int interfaceNumber) const;
  std::string CommandNodePath(const SimDevice& device) const;
  std::string InterfacePath(const SimDevice& device, int interfaceNumber) const;

  std::vector<HidDeviceInfo> Enumerate() override;
  std::unique_ptr<HidDevice> OpenPath(const std::string& path, HidOpenStatus* status) override;

  // Hot-plug sinks.  Adding reports every present node to the new sink as Present, atomically
  // with respect to plugging; after RemoveHotplugSink returns the sink is not called any more.
  void AddHotplugSink(plat::HotplugRawSink* sink);
  void RemoveHotplugSink(plat::HotplugRawSink* sink);

  struct Impl;

 private:
  std::shared_ptr<Impl> m_impl;
};

}  // namespace sim
