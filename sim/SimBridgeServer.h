// The simulated bus seen from another process, the serving side: the simulating program (the
// program under --simulate, the tests) serves its HID backend on a local socket, and a program
// it starts (the flashing tool) reaches the simulated devices through SimBridgeClient.  The
// address travels in the environment variable kBridgeVariable.
//
// The socket lives in the abstract namespace of Linux: nothing is left on the disk, and its name
// carries our process id.  Each client is served on a thread of its own, one request at a time;
// the handles a client opened are closed when it goes.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "device/HidBackend.h"
#include "sim/SimBridgeWire.h"

namespace sim {
class SimBridgeServer {
 public:
  explicit SimBridgeServer(HidBackend& backend);
  // Stops serving (open handles of clients are closed).
  ~SimBridgeServer();
  SimBridgeServer(const SimBridgeServer&) = delete;
  SimBridgeServer& operator=(const SimBridgeServer&) = delete;

  // Starts listening; false when the socket could not be made.
  bool Start();
  void Stop();
  // The address to hand to a client ("" before Start).
  std::string Address() const { return m_address; }

 private:
  void AcceptLoop();
  void Serve(int connection);

  HidBackend& m_backend;
  std::string m_address;
  int m_listener = -1;
  std::atomic<bool> m_running{false};
  std::thread m_acceptor;
  std::mutex m_lock;  // guards the connections
  std::vector<int> m_connections;
  std::vector<std::thread> m_servers;
};

}  // namespace sim
