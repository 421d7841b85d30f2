// USB identities the device tests register, as the catalog would: two models, each by cable and
// through its receiver.
#pragma once

#include <cstdint>

#include "device/DeviceManager.h"

namespace device_test {

constexpr std::uint16_t kVid = 0x1A2B;
constexpr std::uint16_t kWiredPid = 0x0101;
constexpr std::uint16_t kReceiverPid = 0x0201;
constexpr std::uint16_t kWiredPid2 = 0x0102;
constexpr std::uint16_t kReceiverPid2 = 0x0202;
constexpr int kModel = 101;
constexpr int kModel2 = 102;

inline void RegisterModels(DeviceManager& manager) {
  manager.AddSupportedDevice(kVid, kWiredPid, L"", kModel, 0);
  manager.AddSupportedDevice(kVid, kReceiverPid, L"", kModel, 1);
  manager.AddSupportedDevice(kVid, kWiredPid2, L"", kModel2, 0);
  manager.AddSupportedDevice(kVid, kReceiverPid2, L"", kModel2, 1);
}

}  // namespace device_test
