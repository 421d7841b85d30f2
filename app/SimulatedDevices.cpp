#include "app/SimulatedDevices.h"

#include "device/DeviceManager.h"
#include "sim/SimHotplugSource.h"

SimulatedDevices::SimulatedDevices()
    : m_wired(sim::SimDevice::WiredMouse(kVendorId, kWiredProductId)),
      m_receiver(sim::SimDevice::Receiver(kVendorId, kReceiverProductId, sim::MouseLink::Linked)) {
  m_bus.Plug(m_wired);
  m_bus.Plug(m_receiver);
  DeviceManager::Instance().SetBackend(&m_bus);
}

SimulatedDevices::~SimulatedDevices() {
  DeviceManager::Instance().SetBackend(nullptr);
}

std::unique_ptr<plat::HotplugEventSource> SimulatedDevices::MakeHotplugSource() {
  return std::make_unique<sim::SimHotplugSource>(m_bus);
}
