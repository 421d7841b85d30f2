/*
 * Reads the fixed offsets of a status reply into a DeviceStatusBlock, with bytes past the end of
 * the input read as 0, and turns the two version bytes into text.
 */
#include "device/DeviceStatusBlock.h"

#include "platform/os/Format.h"

namespace {

std::uint8_t At(std::span<const std::uint8_t> r, std::size_t i) {
  return i < r.size() ? r[i] : 0;
}

// Little-endian: byte i is the low half.
std::uint16_t Word(std::span<const std::uint8_t> r, std::size_t i) {
  return static_cast<std::uint16_t>(At(r, i) | (At(r, i + 1) << 8));
}

}  // namespace

DeviceStatusBlock DeviceStatusBlock::Parse(std::span<const std::uint8_t> r) {
  DeviceStatusBlock s;
  s.word0 = Word(r, 5);
  s.word1 = Word(r, 7);
  s.fw_patch = At(r, 9);
  s.fw_major_minor = At(r, 10);
  s.connection = At(r, 11);
  s.reachable = At(r, 12);
  s.battery = At(r, 13);
  s.charging = At(r, 14);
  s.byte16 = At(r, 16);
  s.dpi_index = At(r, 17);
  // Raw 31 in bytes 18..19 gives (31 + 1) × 50 = 1600, and raw 0 gives 50.
  for (std::size_t i = 0; i < s.dpi.size(); ++i) s.dpi[i] = (Word(r, 18 + 2 * i) + 1) * 50;
  s.report_rate = At(r, 30);
  s.report_flag = At(r, 31);
  s.scroll_flag = At(r, 32);
  s.liftoff_height = At(r, 33);
  s.sensor_flag = At(r, 34);
  s.highspeed_mode = At(r, 35);
  s.button_respondtime = At(r, 36);
  s.light_sleep = Word(r, 37);
  s.deep_sleep = Word(r, 39);
  return s;
}

std::wstring FirmwareVersionText(std::uint8_t majorMinor, std::uint8_t patch) {
  const std::wstring digits = plat::FormatW(L"%02x", majorMinor);
  // 0x25 and 3 give "2.5.3". A hex digit above 9 shows as a letter, so 0x1a and 2 give "1.a.2".
  return plat::FormatW(L"%s.%s.%d", digits.substr(0, 1).c_str(), digits.substr(1, 1).c_str(), static_cast<int>(patch));
}
