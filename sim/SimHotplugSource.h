// Hot-plug events of the simulated bus, for the platform's hot-plug monitor: what the udev
// source reports for real devices, the simulator reports for plugging and unplugging.
#pragma once

#include "platform/os/HotplugMonitor.h"
#include "sim/SimHidBackend.h"

namespace sim {

class SimHotplugSource final : public plat::HotplugEventSource {
 public:
  explicit SimHotplugSource(SimHidBackend& bus) : m_bus(bus) {}
  ~SimHotplugSource() override { Stop(); }
  SimHotplugSource(const SimHotplugSource&) = delete;
  SimHotplugSource& operator=(const SimHotplugSource&) = delete;

  bool Start(plat::HotplugRawSink& sink) override;
  void Stop() override;

 private:
  SimHidBackend& m_bus;
  plat::HotplugRawSink* m_sink = nullptr;
};

}  // namespace sim
