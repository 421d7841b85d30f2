// The HID seam on the real hidapi library, hidraw flavour: the mouse keeps its own kernel driver
// and the program talks to the hidraw node of its command collection.
#pragma once

#include <mutex>

#include "device/HidBackend.h"

class HidApiBackend final : public HidBackend {
 public:
  HidApiBackend();
  ~HidApiBackend() override;
  HidApiBackend(const HidApiBackend&) = delete;
  HidApiBackend& operator=(const HidApiBackend&) = delete;

  // False when the library could not start: then nothing is listed and every open fails.
  bool IsAvailable() const { return m_available; }

  std::vector<HidDeviceInfo> Enumerate() override;
  std::unique_ptr<HidDevice> OpenPath(const std::string& path, HidOpenStatus* status) override;

  // Why a node could not be opened, from the node itself (hidapi keeps no error number).
  static HidOpenStatus ClassifyOpenFailure(const std::string& path);

 private:
  bool m_available = false;
  // hidapi keeps a process-wide error text for enumeration and open: one caller at a time.
  std::mutex m_global_lock;
};
