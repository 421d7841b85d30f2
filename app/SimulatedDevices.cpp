#include "app/SimulatedDevices.h"

#include "device/DeviceManager.h"
#include "sim/SimHotplugSource.h"

std::string SimulatedDevices::StateFolder() { return sim::SimDeviceSet::DefaultStateFolder(); }

SimulatedDevices::SimulatedDevices(const std::string& stateFolder, sim::SimDeviceSet::Start start)
    : m_set(stateFolder, start) {
  DeviceManager::Instance().SetBackend(&m_set.Bus());
}

SimulatedDevices::~SimulatedDevices() {
  DeviceManager::Instance().SetBackend(nullptr);
  m_set.Save();
}

std::unique_ptr<plat::HotplugEventSource> SimulatedDevices::MakeHotplugSource() {
  return std::make_unique<sim::SimHotplugSource>(m_set.Bus());
}
