// Reports in hex on the diagnostic trace (see TracedHidDevice.h).
#include "device/TracedHidDevice.h"

#include <utility>

#include "platform/os/TextConvert.h"
#include "platform/os/Trace.h"

TracedHidDevice::TracedHidDevice(std::unique_ptr<HidDevice> device, std::string path)
    : m_device(std::move(device)), m_path(std::move(path)) {}

// A negative count is traced with the path and the device's own error text. Otherwise the whole
// buffer passed in is traced as sent, whatever count came back.
int TracedHidDevice::Write(const unsigned char* data, std::size_t length) {
  const int n = m_device->Write(data, length);
  if (n < 0) {
    plat::TraceLine("write to %s failed: %s", m_path.c_str(), plat::ToUtf8(m_device->LastError()).c_str());
  } else {
    plat::TraceBytes("sent", data, length);
  }
  return n;
}

// Only bytes actually received are traced. A result of 0 (a timeout) logs nothing.
int TracedHidDevice::ReadTimeout(unsigned char* data, std::size_t length, int milliseconds) {
  const int n = m_device->ReadTimeout(data, length, milliseconds);
  if (n > 0) {
    plat::TraceBytes("read", data, static_cast<std::size_t>(n));
  } else if (n < 0) {
    plat::TraceLine("read from %s failed (device gone): %s", m_path.c_str(),
                    plat::ToUtf8(m_device->LastError()).c_str());
  }
  return n;
}

// A null device, or any device while the trace is off, is returned as it came.
std::unique_ptr<HidDevice> TracedHidDevice::WrapIfTracing(std::unique_ptr<HidDevice> device, const std::string& path) {
  if (!device || !plat::TraceEnabled()) return device;
  return std::make_unique<TracedHidDevice>(std::move(device), path);
}
