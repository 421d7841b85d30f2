// The simulated hardware of --simulate: a wired mouse and a receiver with its mouse linked on
// the simulator's HID bus, installed as the device manager's backend, with the bus's hot-plug
// events as the program's hot-plug source.
#pragma once

#include <memory>

#include "platform/os/HotplugMonitor.h"
#include "sim/SimDevice.h"
#include "sim/SimHidBackend.h"

class SimulatedDevices {
 public:
  // The wired mouse is a Kestrel (7a3c:1101), the receiver a Merlin's (7a3c:1203).
  static constexpr unsigned short kVendorId = 0x7a3c;
  static constexpr unsigned short kWiredProductId = 0x1101;
  static constexpr unsigned short kReceiverProductId = 0x1203;

  SimulatedDevices();
  // Restores the hidapi backend.
  ~SimulatedDevices();
  SimulatedDevices(const SimulatedDevices&) = delete;
  SimulatedDevices& operator=(const SimulatedDevices&) = delete;

  // What the hot-plug monitor should listen to.
  std::unique_ptr<plat::HotplugEventSource> MakeHotplugSource();

  sim::SimHidBackend& Bus() { return m_bus; }
  const std::shared_ptr<sim::SimDevice>& WiredMouse() const { return m_wired; }
  const std::shared_ptr<sim::SimDevice>& Receiver() const { return m_receiver; }

 private:
  sim::SimHidBackend m_bus;
  std::shared_ptr<sim::SimDevice> m_wired;
  std::shared_ptr<sim::SimDevice> m_receiver;
};
