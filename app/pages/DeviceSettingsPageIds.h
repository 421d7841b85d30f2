// The controls and texts of the device settings page: firmware versions and their checks,
// pairing, sleep time, factory reset.
#pragma once

namespace devset_id {

// Control ids of the device settings page. DeviceSettingsPage looks up kSleepTime through its
// host.
inline constexpr unsigned kBackground = 207;
inline constexpr unsigned kCaption = 208;
inline constexpr unsigned kTitle = 209;
inline constexpr unsigned kMouseArea = 238;
inline constexpr unsigned kReceiverArea = 242;
inline constexpr unsigned kPairingArea = 246;
// The area ids are not in numeric order (252 comes before 249). Only the values matter.
inline constexpr unsigned kSleepArea = 252;
inline constexpr unsigned kResetArea = 249;
inline constexpr unsigned kMouseVersion = 239;
inline constexpr unsigned kMouseLatest = 240;
inline constexpr unsigned kMouseFirmwareButton = 241;
inline constexpr unsigned kReceiverVersion = 243;
inline constexpr unsigned kReceiverLatest = 244;
inline constexpr unsigned kReceiverFirmwareButton = 245;
inline constexpr unsigned kPairingLabel = 247;
inline constexpr unsigned kPairingButton = 248;
inline constexpr unsigned kResetLabel = 250;
inline constexpr unsigned kFactoryReset = 251;
inline constexpr unsigned kSleepLabel = 253;
inline constexpr unsigned kSleepTime = 254;

}  // namespace devset_id

namespace devset_text {

// kSeconds, kMinutes and kHours are the unit texts placed after the number in DeviceSettingsPage's
// sleep list.
inline constexpr int kTitle = 500;
inline constexpr int kSleepLabel = 535;
inline constexpr int kSeconds = 536;
inline constexpr int kMinutes = 537;
inline constexpr int kHours = 538;
inline constexpr int kResetLabel = 558;
inline constexpr int kResetButton = 559;
// This is the same number, 672, as the settings dialog's update-check text.
inline constexpr int kCheckForUpdates = 672;
inline constexpr int kPairingLabel = 720;
inline constexpr int kPairingButton = 721;

}  // namespace devset_text
