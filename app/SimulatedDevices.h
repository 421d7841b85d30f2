// The simulated hardware of --simulate: a wired mouse and a receiver with its mouse linked (or
// waiting to be paired) on
// the simulator's HID bus (sim::SimDeviceSet, which keeps their state between runs), installed
// as the device manager's backend, with the bus's hot-plug events as the program's hot-plug
// source.  The bus is also served on the simulator's bridge, named in our environment, so the
// flashing tool the program starts flashes these devices.
#pragma once

#include <memory>
#include <string>

#include "platform/os/HotplugMonitor.h"
#include "sim/SimBridgeServer.h"
#include "sim/SimDeviceSet.h"

class SimulatedDevices {
 public:
  // The wired mouse is a Kestrel (7a3c:1101), the receiver a Merlin's (7a3c:1203).
  static constexpr unsigned short kVendorId = sim::SimDeviceSet::kVendorId;
  static constexpr unsigned short kWiredProductId = sim::SimDeviceSet::kWiredProductId;
  static constexpr unsigned short kReceiverProductId = sim::SimDeviceSet::kReceiverProductId;

  // The folder where the simulated devices keep their state: "simulated/" in the per-user data
  // folder, shared by the program and orvekctl.
  static std::string StateFolder();

  // stateFolder empty: nothing is kept between runs.
  explicit SimulatedDevices(const std::string& stateFolder = {},
                            sim::SimDeviceSet::Start start = sim::SimDeviceSet::Start::Saved,
                            sim::SimDeviceSet::ReceiverMouse receiverMouse = sim::SimDeviceSet::ReceiverMouse::Linked);
  // Saves the devices' state and restores the hidapi backend.
  ~SimulatedDevices();
  SimulatedDevices(const SimulatedDevices&) = delete;
  SimulatedDevices& operator=(const SimulatedDevices&) = delete;

  // What the hot-plug monitor should listen to.
  std::unique_ptr<plat::HotplugEventSource> MakeHotplugSource();

  sim::SimHidBackend& Bus() { return m_set.Bus(); }
  const std::shared_ptr<sim::SimDevice>& WiredMouse() const { return m_set.WiredMouse(); }
  const std::shared_ptr<sim::SimDevice>& Receiver() const { return m_set.Receiver(); }
  // Writes the devices' state now (after a change made for orvekctl).
  bool Save() const { return m_set.Save(); }

 private:
  sim::SimDeviceSet m_set;
  sim::SimBridgeServer m_bridge{m_set.Bus()};
};
