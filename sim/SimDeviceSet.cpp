/*
 * Builds the simulated wired mouse and receiver, loads or resets each one's firmware state from
 * its file in the state folder, fixes the receiver's starting link, then plugs both into the set's
 * bus; destruction saves, then unplugs.
 */
#include "sim/SimDeviceSet.h"

#include <cstdio>

#include "platform/os/Folders.h"
#include "platform/os/TextConvert.h"
#include "sim/SimStateFile.h"

namespace sim {

std::string SimDeviceSet::DefaultStateFolder() {
  return plat::ToUtf8(plat::GetLocalDataFolder()) + "simulated/";
}

SimDeviceSet::SimDeviceSet(std::string stateFolder, Start start, ReceiverMouse receiverMouse)
    : m_folder(std::move(stateFolder)),
      m_wired(SimDevice::WiredMouse(kVendorId, kWiredProductId)),
      m_receiver(SimDevice::Receiver(kVendorId, kReceiverProductId, MouseLink::Linked)) {
  // The slash lets StatePath append file names; an empty folder stays empty, so nothing is kept.
  if (!m_folder.empty() && m_folder.back() != '/') m_folder += '/';
  for (const auto& device : {m_wired, m_receiver}) {
    if (m_folder.empty()) {
      if (start == Start::Factory) device->SetState(SimDeviceState::Factory());
      continue;
    }
    const SimStateFile file(StatePath(*device));
    if (start == Start::Factory) {
      file.Remove();
      SimDeviceState factory = SimDeviceState::Factory();
      // The receiver's link is how the set is built, not a setting.
      factory.mouse_link = device->State().mouse_link;
      factory.connection = device->State().connection;
      device->SetState(factory);
    } else if (auto saved = file.Load()) {
      device->SetState(*saved);
    }
  }
  if (receiverMouse != ReceiverMouse::Linked) {
    // The start option decides the link whatever the last run left.
    SimDeviceState state = m_receiver->State();
    state.mouse_link = MouseLink::Unlinked;
    state.pairing_mode = false;
    m_receiver->SetState(state);
    // Unlinked links after kPairingDelay once pairing mode is set; Unpairable searches that long
    // and gives up.
    m_receiver->SetPairingCandidate(receiverMouse == ReceiverMouse::Unlinked ? SimDevice::PairingOutcome::Links
                                                                               : SimDevice::PairingOutcome::NeverLinks,
                                    kPairingDelay);
  }
  m_bus.Plug(m_wired);
  m_bus.Plug(m_receiver);
}

SimDeviceSet::~SimDeviceSet() {
  Save();
  m_bus.UnplugAll();
}

std::string SimDeviceSet::StatePath(const SimDevice& device) const {
  if (m_folder.empty()) return {};
  char name[32];
  // Named by the identity shown now: the wired mouse normally gives 7a3c_1101.state, but in its
  // recovery state vendor 7768 and its recovery product id.
  std::snprintf(name, sizeof name, "%04x_%04x.state", device.VendorId(), device.ProductId());
  return m_folder + name;
}

bool SimDeviceSet::Save() const {
  if (m_folder.empty()) return true;
  bool all = true;
  for (const auto& device : {m_wired, m_receiver}) {
    // Every device is tried even after one fails; the result is false if any save failed.
    if (!SimStateFile(StatePath(*device)).Save(device->State())) all = false;
  }
  return all;
}

}  // namespace sim
