// The language texts the device link shows (through the main window) and that the pages show
// beside it: the connection state and the firmware version labels.
#pragma once

namespace device_text {

inline constexpr int kVersionLabel = 17;  // "Version" before the program's version
inline constexpr int kNotConnected = 50;
inline constexpr int kWired = 51;
inline constexpr int kWireless = 52;
inline constexpr int kMouseFirmware = 551;
inline constexpr int kReceiverFirmware = 552;

}  // namespace device_text
