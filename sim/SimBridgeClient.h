// The simulated bus seen from another process, the client side: the same HID seam as the hidapi
// backend, served by the SimBridgeServer of the simulating program.  The flashing tool uses it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "device/HidBackend.h"
#include "sim/SimBridgeWire.h"

namespace sim {

class SimBridgeClient final : public HidBackend {
 public:
  // Connects to the address (SimBridgeServer::Address); see Connected.
  explicit SimBridgeClient(const std::string& address);
  ~SimBridgeClient() override;
  SimBridgeClient(const SimBridgeClient&) = delete;
  SimBridgeClient& operator=(const SimBridgeClient&) = delete;

  bool Connected() const;

  std::vector<HidDeviceInfo> Enumerate() override;
  std::unique_ptr<HidDevice> OpenPath(const std::string& path, HidOpenStatus* status) override;

  struct Connection;

 private:
  std::shared_ptr<Connection> m_connection;
};

}  // namespace sim
