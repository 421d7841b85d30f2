#include "app/SimulatedDevices.h"

#include <cstdlib>

#include "device/DeviceManager.h"
#include "sim/SimHotplugSource.h"

std::string SimulatedDevices::StateFolder() { return sim::SimDeviceSet::DefaultStateFolder(); }

SimulatedDevices::SimulatedDevices(const std::string& stateFolder, sim::SimDeviceSet::Start start,
                                   sim::SimDeviceSet::ReceiverMouse receiverMouse)
    : m_set(stateFolder, start, receiverMouse) {
  DeviceManager::Instance().SetBackend(&m_set.Bus());
  // The receiver is a Merlin's: its recovery state shows that model's recovery product id.
  m_set.Receiver()->SetRecoveryProductId(0x642E);
  // Before the main window starts any thread that could read the environment.
  if (m_bridge.Start()) setenv(sim::kBridgeVariable, m_bridge.Address().c_str(), 1);
}

SimulatedDevices::~SimulatedDevices() {
  m_bridge.Stop();
  unsetenv(sim::kBridgeVariable);
  DeviceManager::Instance().SetBackend(nullptr);
  m_set.Save();
}

std::unique_ptr<plat::HotplugEventSource> SimulatedDevices::MakeHotplugSource() {
  return std::make_unique<sim::SimHotplugSource>(m_set.Bus());
}
