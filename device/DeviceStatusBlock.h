// The reply to 06 05: the mouse's firmware version, connection and battery, DPI stages and the
// performance values, as the offsets of the 64-byte reply carry them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

struct DeviceStatusBlock {
  std::uint16_t word0 = 0;              // bytes 5..6 (kept, not used)
  std::uint16_t word1 = 0;              // bytes 7..8 (kept, not used)
  std::uint8_t fw_patch = 0;            // byte 9: third part of the version, decimal
  std::uint8_t fw_major_minor = 0;      // byte 10: first and second part as its two hex digits
  std::uint8_t connection = 0;          // byte 11: 3 selects the other firmware-check order
  std::uint8_t reachable = 0;           // byte 12: 0 = the mouse cannot be reached
  std::uint8_t battery = 0;             // byte 13, percent
  std::uint8_t charging = 0;            // byte 14: 1 = charging
  std::uint8_t byte16 = 0;              // kept, not used
  std::uint8_t dpi_index = 0;           // byte 17
  std::array<int, 6> dpi{};             // bytes 18..29: (raw + 1) × 50
  std::uint8_t report_rate = 0;         // 30
  std::uint8_t report_flag = 0;         // 31
  std::uint8_t scroll_flag = 0;         // 32
  std::uint8_t liftoff_height = 0;      // 33
  std::uint8_t sensor_flag = 0;         // 34
  std::uint8_t highspeed_mode = 0;      // 35
  std::uint8_t button_respondtime = 0;  // 36
  std::uint16_t light_sleep = 0;        // 37..38, seconds
  std::uint16_t deep_sleep = 0;         // 39..40, seconds

  // Reads a 64-byte reply (shorter input leaves the missing fields 0).
  static DeviceStatusBlock Parse(std::span<const std::uint8_t> reply);

  bool HasVersion() const { return fw_patch != 0 && fw_major_minor != 0; }
};

// A firmware version "d1.d2.n": the two lower-case hexadecimal digits of majorMinor, then patch
// in decimal ("1.0.10" for 0x10 and 10).
std::wstring FirmwareVersionText(std::uint8_t majorMinor, std::uint8_t patch);
