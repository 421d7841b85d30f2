// A firmware package (.fwpkg) as the program folder's firmware/ and the update server's packages
// hold them: ASCII lines "ORVEK-FWPKG 1 ...", "vid=", "pid=", "version=", "target=" (mouse or
// receiver), "payload=" (hexadecimal bytes) and last "crc32=" (eight hexadecimal digits, the
// CRC-32 of every byte before that line), each ended by a line feed.  Read checks all of it before anything is flashed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FirmwarePackage {
  static constexpr std::size_t kLargestFile = 1024 * 1024;
  static constexpr std::size_t kLargestPayload = 256 * 1024;  // what a device takes in one image

  int vid = 0;
  int pid = 0;
  int version[3] = {0, 0, 0};  // major, minor, patch
  std::string versionText;
  bool receiver = false;
  std::vector<std::uint8_t> payload;

  // Reads and checks the file; false with the reason in error (nothing else is set then).
  static bool Read(const std::string& path, FirmwarePackage& out, std::string& error);
  // The same for the file's bytes.
  static bool Parse(const std::string& bytes, FirmwarePackage& out, std::string& error);
};
