/*
 * Connects one platform hot-plug sink to the simulated bus between Start and Stop; repeated Start
 * or Stop calls do nothing.
 */
#include "sim/SimHotplugSource.h"

namespace sim {

bool SimHotplugSource::Start(plat::HotplugRawSink& sink) {
  if (m_sink != nullptr) return true;
  m_sink = &sink;
  m_bus.AddHotplugSink(m_sink);
  return true;
}

void SimHotplugSource::Stop() {
  if (m_sink == nullptr) return;
  m_bus.RemoveHotplugSink(m_sink);
  m_sink = nullptr;
}

}  // namespace sim
