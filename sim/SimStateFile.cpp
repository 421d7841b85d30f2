/*
 * Turns a simulated device's state into a text with one line per field and back, and loads, saves
 * and removes that text at one path. Format writes a fixed header, then each field as a named line
 * of decimal numbers, with the macro as a byte count plus an image line of lowercase hex. Parse
 * gathers the lines into a name-to-numbers map and then takes every field with an exact count and
 * range, giving nothing at all if any field is missing, too large or malformed. Save writes a
 * temporary file beside the target and renames it over the target.
 */
#include "sim/SimStateFile.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace sim {
namespace {

// Parse refuses any text whose first line is not exactly this header.
constexpr const char* kHeader = "orvek-simulated-device 1";

using Fields = std::map<std::string, std::vector<long>>;

// Parse reads 0 as Unlinked, 2 as Off and 1 as Linked, so every other link value is saved as 1.
const char* LinkName(MouseLink link) {
  switch (link) {
    case MouseLink::Unlinked:
      return "0";
    case MouseLink::Off:
      return "2";
    default:
      return "1";
  }
}

// Every number of a field must fit its place: a file edited by hand to 70000 for a byte is
// refused rather than cut.
bool Fits(long value, long max) { return value >= 0 && value <= max; }

// Needs the field present with exactly count numbers, each 0 ... max; out is left unchanged when
// it fails.
bool Take(const Fields& fields, const char* name, std::size_t count, long max, std::vector<long>& out) {
  const auto found = fields.find(name);
  if (found == fields.end() || found->second.size() != count) return false;
  for (long v : found->second) {
    if (!Fits(v, max)) return false;
  }
  out = found->second;
  return true;
}

}  // namespace

std::string SimStateFile::Format(const SimDeviceState& s) {
  std::ostringstream out;
  out << kHeader << '\n';
  // Bytes go through int so the stream prints them as numbers, not characters.
  out << "status " << s.status_word0 << ' ' << s.status_word1 << ' ' << int{s.status_byte16} << '\n';
  out << "firmware " << int{s.fw_patch} << ' ' << int{s.fw_major_minor} << '\n';
  out << "connection " << int{s.connection} << '\n';
  out << "battery " << int{s.battery} << ' ' << int{s.charging} << '\n';
  out << "dpi " << int{s.dpi_index} << ' ' << int{s.dpi_count};
  for (std::uint16_t raw : s.dpi_raw) out << ' ' << raw;
  out << '\n';
  out << "performance " << int{s.report_rate} << ' ' << int{s.report_flag} << ' ' << int{s.scroll_flag} << ' '
      << int{s.liftoff_height} << ' ' << int{s.sensor_flag} << ' ' << int{s.highspeed_mode} << ' '
      << int{s.button_respondtime} << '\n';
  out << "sleep " << s.light_sleep << ' ' << s.deep_sleep << '\n';
  out << "keys";
  for (const auto& code : s.key_codes) {
    for (std::uint8_t b : code) out << ' ' << int{b};
  }
  out << '\n';
  out << "receiver " << int{s.receiver_fw_patch} << ' ' << int{s.receiver_fw_major_minor} << ' '
      << LinkName(s.mouse_link) << ' ' << (s.pairing_mode ? 1 : 0) << '\n';
  // The count lets Parse check the hex length: the bytes 0x00, 0xA7 and 0xFF give "macro 3" and
  // "image 00a7ff".
  out << "macro " << s.macro_image.size();
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(s.macro_image.size() * 2);
  for (std::uint8_t b : s.macro_image) {
    hex += kHex[b >> 4];
    hex += kHex[b & 0x0F];
  }
  out << '\n' << "image " << hex << '\n';
  return out.str();
}

std::optional<SimDeviceState> SimStateFile::Parse(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != kHeader) return std::nullopt;
  Fields fields;
  std::string image;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string name;
    // Blank lines are skipped.
    if (!(words >> name)) continue;
    if (name == "image") {
      // Only the first word after image is kept; with an empty macro image stays empty, which
      // matches a count of 0.
      words >> image;
      continue;
    }
    std::vector<long> values;
    long v = 0;
    while (words >> v) values.push_back(v);
    if (!words.eof()) return std::nullopt;  // a word that is not a number
    // A repeated name replaces the earlier line, and names no field below asks for are ignored.
    fields[name] = std::move(values);
  }

  SimDeviceState s;
  std::vector<long> v;
  // The two words may go up to 0xFFFF, the third only up to a byte.
  if (!Take(fields, "status", 3, 0xFFFF, v) || !Fits(v[2], 0xFF)) return std::nullopt;
  s.status_word0 = static_cast<std::uint16_t>(v[0]);
  s.status_word1 = static_cast<std::uint16_t>(v[1]);
  s.status_byte16 = static_cast<std::uint8_t>(v[2]);
  if (!Take(fields, "firmware", 2, 0xFF, v)) return std::nullopt;
  s.fw_patch = static_cast<std::uint8_t>(v[0]);
  s.fw_major_minor = static_cast<std::uint8_t>(v[1]);
  if (!Take(fields, "connection", 1, 0xFF, v)) return std::nullopt;
  s.connection = static_cast<std::uint8_t>(v[0]);
  if (!Take(fields, "battery", 2, 0xFF, v)) return std::nullopt;
  s.battery = static_cast<std::uint8_t>(v[0]);
  s.charging = static_cast<std::uint8_t>(v[1]);
  // Eight numbers: the index and count as bytes, then the raw stage values up to 0xFFFF each.
  if (!Take(fields, "dpi", 8, 0xFFFF, v) || !Fits(v[0], 0xFF) || !Fits(v[1], 0xFF)) return std::nullopt;
  s.dpi_index = static_cast<std::uint8_t>(v[0]);
  s.dpi_count = static_cast<std::uint8_t>(v[1]);
  for (std::size_t i = 0; i < s.dpi_raw.size(); ++i) s.dpi_raw[i] = static_cast<std::uint16_t>(v[2 + i]);
  if (!Take(fields, "performance", 7, 0xFF, v)) return std::nullopt;
  s.report_rate = static_cast<std::uint8_t>(v[0]);
  s.report_flag = static_cast<std::uint8_t>(v[1]);
  s.scroll_flag = static_cast<std::uint8_t>(v[2]);
  s.liftoff_height = static_cast<std::uint8_t>(v[3]);
  s.sensor_flag = static_cast<std::uint8_t>(v[4]);
  s.highspeed_mode = static_cast<std::uint8_t>(v[5]);
  s.button_respondtime = static_cast<std::uint8_t>(v[6]);
  if (!Take(fields, "sleep", 2, 0xFFFF, v)) return std::nullopt;
  s.light_sleep = static_cast<std::uint16_t>(v[0]);
  s.deep_sleep = static_cast<std::uint16_t>(v[1]);
  // Nine keys of four bytes each, in key order.
  if (!Take(fields, "keys", 36, 0xFF, v)) return std::nullopt;
  for (std::size_t k = 0; k < 9; ++k) {
    for (std::size_t b = 0; b < 4; ++b) s.key_codes[k][b] = static_cast<std::uint8_t>(v[k * 4 + b]);
  }
  // The link must be 0, 1 or 2 and pairing 0 or 1; Take has already refused negatives.
  if (!Take(fields, "receiver", 4, 0xFF, v) || v[2] > 2 || v[3] > 1) return std::nullopt;
  s.receiver_fw_patch = static_cast<std::uint8_t>(v[0]);
  s.receiver_fw_major_minor = static_cast<std::uint8_t>(v[1]);
  s.mouse_link = v[2] == 0 ? MouseLink::Unlinked : v[2] == 2 ? MouseLink::Off : MouseLink::Linked;
  s.pairing_mode = v[3] == 1;
  // The capacity bounds the byte count before the image length is compared with twice that count.
  if (!Take(fields, "macro", 1, static_cast<long>(kSimMacroImageCapacity), v)) return std::nullopt;
  if (image.size() != static_cast<std::size_t>(v[0]) * 2) return std::nullopt;
  s.macro_image.clear();
  for (std::size_t i = 0; i < image.size(); i += 2) {
    // Accepts only lowercase hex digits, as Format writes them, so "A7" is refused.
    auto nibble = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      return -1;
    };
    const int hi = nibble(image[i]);
    const int lo = nibble(image[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    s.macro_image.push_back(static_cast<std::uint8_t>(hi << 4 | lo));
  }
  return s;
}

std::optional<SimDeviceState> SimStateFile::Load() const {
  std::ifstream file(m_path, std::ios::binary);
  // A missing or unreadable file gives none, the same as a damaged one.
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return Parse(text.str());
}

bool SimStateFile::Save(const SimDeviceState& state) const {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target(m_path);
  // A failure to create the directories is ignored here and shows up when the temporary file
  // cannot be opened.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  // The process id keeps two processes saving the same path apart: state.txt becomes
  // state.txt.new4242 for process 4242.
  const std::string temporary = m_path + ".new" + std::to_string(::getpid());
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file << Format(state);
    // Flushing before the check brings out a write error while the temporary file can still be
    // removed.
    file.flush();
    if (!file) {
      file.close();
      fs::remove(temporary, ec);
      return false;
    }
  }
  // The target is replaced in one step, so a reader sees either the old or the new whole file.
  fs::rename(temporary, target, ec);
  if (ec) {
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

bool SimStateFile::Remove() const {
  std::error_code ec;
  std::filesystem::remove(m_path, ec);
  // Also true when there was no file to begin with; false only when a file is still there after
  // removing.
  return !std::filesystem::exists(m_path, ec);
}

}  // namespace sim
