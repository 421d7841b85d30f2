// The flashing protocol of the simulated devices, spoken on their flashing collection (usage
// page 0xFFB1, interface 2) with 64-byte reports, report id 0x08 in byte 0 and the command in
// byte 1.  Every command but Enter and Reboot is answered with a report that echoes the command
// and carries a status in byte 2.
//   Enter (device running its firmware): the device leaves the bus at once and comes back in its
//     recovery state, as vendor 0x7768 with its recovery product id.  No answer.
//   Start (recovery state): bytes 3..6 the image length, 7..10 its CRC-32 (little endian), 11..13
//     the version it carries (major, minor, patch).
//   Data: bytes 3..6 the offset, byte 7 the length (at most kChunkBytes), the bytes from byte 8.
//     Chunks come in order.
//   Finish: the device checks length and CRC-32 of what it took; status kOk keeps the image.
//   Reboot: with a kept image the device leaves the bus and comes back as itself running the new
//     version; without one it stays in its recovery state.  No answer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sim::flash {

inline constexpr std::uint16_t kUsagePage = 0xFFB1;
inline constexpr int kInterface = 2;
inline constexpr std::size_t kReportLength = 64;
inline constexpr std::uint8_t kReportId = 0x08;
inline constexpr std::size_t kChunkBytes = 56;
inline constexpr std::uint32_t kLargestImage = 256 * 1024;

inline constexpr std::uint8_t kEnter = 0x01;
inline constexpr std::uint8_t kStart = 0x02;
inline constexpr std::uint8_t kData = 0x03;
inline constexpr std::uint8_t kFinish = 0x04;
inline constexpr std::uint8_t kReboot = 0x05;

inline constexpr std::uint8_t kOk = 0x00;
inline constexpr std::uint8_t kBadState = 0x01;   // not in the recovery state, or no Start
inline constexpr std::uint8_t kBadChunk = 0x02;   // out of order or too long
inline constexpr std::uint8_t kBadImage = 0x03;   // length or CRC-32 do not match
inline constexpr std::uint8_t kTooLarge = 0x04;

// The standard CRC-32 (reflected, polynomial 0xEDB88320) of the package format.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t length, std::uint32_t crc = 0);

}  // namespace sim::flash
