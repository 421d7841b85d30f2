// The simulated hardware of --simulate (the program's and orvekctl's): a wired Kestrel mouse
// (7a3c:1101) and a Merlin receiver (7a3c:1203) with its mouse linked (or waiting to be paired),
// plugged into their own bus.  With a state folder each device keeps its firmware state between runs in a file there
// ("<vid>_<pid>.state"), loaded when the set is made and saved by Save and when the set goes.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "sim/SimDevice.h"
#include "sim/SimHidBackend.h"

namespace sim {

class SimDeviceSet {
 public:
  static constexpr std::uint16_t kVendorId = 0x7a3c;
  static constexpr std::uint16_t kWiredProductId = 0x1101;
  static constexpr std::uint16_t kReceiverProductId = 0x1203;

  enum class Start {
    Saved,    // the saved state where there is one, else the device's own first state
    Factory,  // the firmware's factory settings; the saved state is forgotten
  };

  // How the receiver's mouse starts.
  enum class ReceiverMouse {
    Linked,      // paired and connected
    Unlinked,    // not paired: it links once the receiver is put into pairing mode
    Unpairable,  // not paired, and the receiver's pairing search finds nothing
  };
  // How long the receiver's pairing search takes to link the waiting mouse (or to give up).
  static constexpr std::chrono::milliseconds kPairingDelay{3000};

  // Where the program and orvekctl keep the state: "simulated/" in the per-user data folder.
  static std::string DefaultStateFolder();

  // An empty stateFolder keeps nothing between runs.
  explicit SimDeviceSet(std::string stateFolder = {}, Start start = Start::Saved,
                        ReceiverMouse receiverMouse = ReceiverMouse::Linked);
  // Saves, then unplugs the devices.
  ~SimDeviceSet();
  SimDeviceSet(const SimDeviceSet&) = delete;
  SimDeviceSet& operator=(const SimDeviceSet&) = delete;

  // Writes both devices' states to their files; true without a state folder.
  bool Save() const;

  SimHidBackend& Bus() { return m_bus; }
  const std::shared_ptr<SimDevice>& WiredMouse() const { return m_wired; }
  const std::shared_ptr<SimDevice>& Receiver() const { return m_receiver; }
  // The state file of a device of this set ("" without a state folder).
  std::string StatePath(const SimDevice& device) const;

 private:
  std::string m_folder;
  SimHidBackend m_bus;
  std::shared_ptr<SimDevice> m_wired;
  std::shared_ptr<SimDevice> m_receiver;
};

}  // namespace sim
