/*
 * Reads and checks a firmware package. Read loads the file after a size check and hands the bytes
 * to Parse. Parse checks the leading magic text, finds the last checksum line, compares zlib's
 * CRC-32 of everything before it, then splits the covered lines into key=value fields and
 * validates the identity, version, target and payload. out is assigned only after every check
 * passes, so a failure leaves it untouched.
 */
#include "device/FirmwarePackage.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include <zlib.h>

namespace {

constexpr char kMagic[] = "ORVEK-FWPKG 1";
constexpr char kCrcKey[] = "crc32=";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Accepts one to `most` hexadecimal digits; for example "00ff" with most 4 gives 255. Empty text,
// such as a missing field, fails.
bool ParseHexNumber(const std::string& text, std::size_t most, std::uint32_t& value) {
  if (text.empty() || text.size() > most) return false;
  value = 0;
  for (char c : text) {
    const int d = HexDigit(c);
    if (d < 0) return false;
    value = value * 16 + static_cast<std::uint32_t>(d);
  }
  return true;
}

// Needs exactly three dot-separated parts of one to three decimal digits each. "1.0.10" gives {1,
// 0, 10}; "1.0" and "1..0" fail, and a fourth part fails on part > 2.
bool ParseVersion(const std::string& text, int (&version)[3]) {
  int part = 0;
  std::string digits;
  // The index one past the end acts as a closing dot, so the last part is stored too.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '.') {
      if (digits.empty() || digits.size() > 3 || part > 2) return false;
      version[part++] = std::stoi(digits);
      digits.clear();
    } else if (text[i] >= '0' && text[i] <= '9') {
      digits += text[i];
    } else {
      return false;
    }
  }
  // The device keeps the first two parts as one hexadecimal digit each.
  return part == 3 && version[0] <= 15 && version[1] <= 15 && version[2] <= 255;
}

}  // namespace

bool FirmwarePackage::Read(const std::string& path, FirmwarePackage& out, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot open the firmware package " + path;
    return false;
  }
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  // tellg returns -1 when it fails, and that is rejected here as well.
  if (size < 0 || static_cast<std::size_t>(size) > kLargestFile) {
    error = "the firmware package " + path + " is larger than " + std::to_string(kLargestFile) + " bytes";
    return false;
  }
  file.seekg(0);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (!Parse(bytes, out, error)) {
    error = "the firmware package " + path + " is damaged: " + error;
    return false;
  }
  return true;
}

bool FirmwarePackage::Parse(const std::string& bytes, FirmwarePackage& out, std::string& error) {
  if (bytes.size() > kLargestFile) {
    error = "too large";
    return false;
  }
  // Bytes shorter than the magic text compare unequal and are rejected.
  if (bytes.compare(0, sizeof kMagic - 1, kMagic) != 0) {
    error = "not a firmware package";
    return false;
  }
  // The checksum line is the last one and covers everything before it.
  const std::size_t crcLine = bytes.rfind(std::string("\n") + kCrcKey);
  if (crcLine == std::string::npos) {
    error = "no CRC-32 line";
    return false;
  }
  // The count includes the line feed that ends the line before. For example, if "\ncrc32=" starts
  // at index 99, the CRC covers bytes 0..99, that is 100 bytes.
  const std::size_t covered = crcLine + 1;
  std::string crcText = bytes.substr(covered + sizeof kCrcKey - 1);
  // Only one trailing line feed is tolerated; any other trailing byte makes the length differ from
  // 8.
  if (!crcText.empty() && crcText.back() == '\n') crcText.pop_back();
  std::uint32_t expected = 0;
  if (crcText.size() != 8 || !ParseHexNumber(crcText, 8, expected)) {
    error = "the CRC-32 line is malformed";
    return false;
  }
  const std::uint32_t actual = static_cast<std::uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(covered)));
  if (actual != expected) {
    char text[80];
    std::snprintf(text, sizeof text, "CRC-32 %08x, the package says %08x", actual, expected);
    error = text;
    return false;
  }

  std::map<std::string, std::string> fields;
  // Only the covered bytes are split, so the checksum line itself never becomes a field.
  std::istringstream lines(bytes.substr(0, covered));
  std::string line;
  std::getline(lines, line);  // the magic line
  while (std::getline(lines, line)) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) {
      error = "a line without a value";
      return false;
    }
    // Splitting is at the first '=', so a value may contain '='. A repeated key keeps its last
    // value, and an empty line fails because it has no '='.
    fields[line.substr(0, equals)] = line.substr(equals + 1);
  }
  FirmwarePackage result;
  std::uint32_t vid = 0, pid = 0;
  // The map's operator[] inserts an empty string for a missing key, which ParseHexNumber rejects.
  if (!ParseHexNumber(fields["vid"], 4, vid) || !ParseHexNumber(fields["pid"], 4, pid)) {
    error = "no USB identity";
    return false;
  }
  result.vid = static_cast<int>(vid);
  result.pid = static_cast<int>(pid);
  result.versionText = fields["version"];
  if (!ParseVersion(result.versionText, result.version)) {
    error = "the version \"" + result.versionText + "\" is no device version";
    return false;
  }
  const std::string& target = fields["target"];
  if (target != "mouse" && target != "receiver") {
    error = "the target must be mouse or receiver";
    return false;
  }
  result.receiver = target == "receiver";
  const std::string& hex = fields["payload"];
  // The length counts hexadecimal digits, two per payload byte.
  if (hex.empty() || hex.size() % 2 != 0 || hex.size() / 2 > FirmwarePackage::kLargestPayload) {
    error = "the payload is empty, cut or too large";
    return false;
  }
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexDigit(hex[i]);
    const int low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0) {
      error = "the payload is not hexadecimal";
      return false;
    }
    // The high digit comes first: "1f" becomes 31.
    result.payload.push_back(static_cast<std::uint8_t>(high * 16 + low));
  }
  out = std::move(result);
  return true;
}
