/*
 * Flashes a firmware package into a simulated HID device over fixed-length reports.
 * ParseBurnArguments turns the command line into BurnOptions. Run then reads and checks the
 * package and finds the device's flashing collection. Unless the recovery vendor id was given, it
 * sends the enter report and waits for the device to reappear under that id. It then streams the
 * image as start, data and finish reports, each answered through Ask, sends a reboot report and
 * waits for the original vid:pid. All output goes through the injected print callback and every
 * wait through the injected sleep.
 */
#include "tools/burntool/BurnTool.h"

#include <cstdio>

#include "sim/SimFlashProtocol.h"

// The package format and the simulated devices agree on the largest image.
static_assert(FirmwarePackage::kLargestPayload == sim::flash::kLargestImage);

namespace {

// Devices in their upgrade mode enumerate under this vendor id; passing it as -vid makes Run treat
// the device as already in that mode.
constexpr int kRecoveryVendorId = 0x7768;
constexpr char kProgressMarker[] = "Download\t[=========================]";

// Keeps only the low 16 bits as four lower-case hex digits, so 0x1A2B3 prints as "0xa2b3" and 7 as
// "0x0007".
std::string Hex4(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04x", value & 0xFFFF);
  return text;
}

// "-name:0x1a2b" → 0x1a2b; false when the text is no such number.
bool HexArgument(const std::string& argument, const std::string& name, int& value) {
  const std::string prefix = "-" + name + ":";
  if (argument.compare(0, prefix.size(), prefix) != 0) return false;
  std::string digits = argument.substr(prefix.size());
  // The 0x is stripped only when digits follow it, so "-pid:0x" keeps "0x" and then fails on the
  // 'x'.
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) digits = digits.substr(2);
  // At most four digits are taken, so the value stays within 0..0xFFFF; "-pid:0x1A2B" gives 6699.
  // A false return covers both a different prefix and bad digits.
  if (digits.empty() || digits.size() > 4) return false;
  value = 0;
  for (char c : digits) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    if (d < 0) return false;
    value = value * 16 + d;
  }
  return true;
}

// Writes value little-endian into four bytes from index at; 0x11223344 at 3 fills bytes 3..6 with
// 44 33 22 11.
void Put32(std::vector<unsigned char>& report, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) report[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

// Every report has the protocol's full length and is zero-filled, with the report id in byte 0 and
// the command in byte 1; answers carry their status in byte 2 (see Ask).
std::vector<unsigned char> FlashReport(unsigned char command) {
  std::vector<unsigned char> report(sim::flash::kReportLength, 0);
  report[0] = sim::flash::kReportId;
  report[1] = command;
  return report;
}

}  // namespace

// Each argument must be -dfu, -bin:<path> or one of the four hex options. Anything else ends
// parsing with "unknown argument", and so does a hex option with bad digits. Options may come in
// any order, and a repeated one overwrites the earlier value.
std::optional<BurnOptions> ParseBurnArguments(const std::vector<std::string>& arguments, std::string& error) {
  BurnOptions options;
  bool dfu = false;
  for (const std::string& a : arguments) {
    if (a == "-dfu") {
      dfu = true;
    } else if (a.rfind("-bin:", 0) == 0) {
      options.package = a.substr(5);
      // A command line written for a shell may carry the quotes along.
      if (options.package.size() >= 2 && options.package.front() == '"' && options.package.back() == '"') {
        options.package = options.package.substr(1, options.package.size() - 2);
      }
    } else if (!HexArgument(a, "pid", options.pid) && !HexArgument(a, "vid", options.vid) &&
               !HexArgument(a, "usagepage", options.usagePage) && !HexArgument(a, "usage", options.usage)) {
      error = "unknown argument \"" + a + "\"";
      return std::nullopt;
    }
  }
  // Only the first problem is reported, checked in this order: -dfu, then vid and pid, then the
  // package path.
  if (!dfu) error = "-dfu is missing";
  else if (options.vid < 0 || options.pid < 0) error = "-vid and -pid are needed";
  else if (options.package.empty()) error = "-bin:<firmware package> is missing";
  if (!error.empty()) return std::nullopt;
  // Usage page and usage get defaults, so a line with only -dfu, -vid, -pid and -bin still selects
  // the flashing collection.
  if (options.usagePage < 0) options.usagePage = sim::flash::kUsagePage;
  if (options.usage < 0) options.usage = 1;
  return options;
}

BurnTool::BurnTool(HidBackend& bus, std::function<void(const std::string&)> print, std::function<void(int)> sleep)
    : BurnTool(bus, std::move(print), std::move(sleep), Waits{}) {}

BurnTool::BurnTool(HidBackend& bus, std::function<void(const std::string&)> print, std::function<void(int)> sleep,
                   Waits waits)
    : m_bus(bus), m_print(std::move(print)), m_sleep(std::move(sleep)), m_waits(waits) {}

// Returns the first enumerated collection whose vid, usage page and usage match, and whose pid
// matches too. The pid is ignored when vid is the recovery id and pid is negative, which is how
// WaitFor(-1) accepts any product in upgrade mode.
std::optional<BurnTool::Found> BurnTool::FindFlashCollection(int vid, int pid, int usagePage, int usage) {
  for (const HidDeviceInfo& info : m_bus.Enumerate()) {
    const bool anyRecovery = vid == kRecoveryVendorId && pid < 0;
    if (info.vendor_id != vid || (!anyRecovery && info.product_id != pid)) continue;
    if (info.usage_page != usagePage || info.usage != usage) continue;
    return Found{info.path, info.vendor_id, info.product_id};
  }
  return std::nullopt;
}

// Looks once before any sleep, then again every poll milliseconds until waited reaches
// appearTimeout. With the defaults (5000, 20) that is 251 looks and 250 sleeps. waited counts only
// the requested sleeps, not the time spent enumerating.
std::optional<BurnTool::Found> BurnTool::WaitFor(int vid, int pid, int usagePage, int usage) {
  for (int waited = 0;; waited += m_waits.poll) {
    if (auto found = FindFlashCollection(vid, pid, usagePage, usage)) return found;
    if (waited >= m_waits.appearTimeout) return std::nullopt;
    m_sleep(m_waits.poll);
  }
}

// Writes one report, then reads up to three answers. Answers shorter than three bytes, or not
// carrying the report id and the same command, are skipped; the first match gives its byte 2 as
// status. A short write, a read error or three non-matching answers return false.
bool BurnTool::Ask(HidDevice& device, unsigned char command, std::vector<unsigned char>& report,
                   unsigned char& status) {
  if (device.Write(report.data(), report.size()) != static_cast<int>(report.size())) return false;
  unsigned char answer[sim::flash::kReportLength] = {};
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int n = device.ReadTimeout(answer, sizeof answer, m_waits.ackTimeout);
    if (n < 0) return false;
    if (n >= 3 && answer[0] == sim::flash::kReportId && answer[1] == command) {
      status = answer[2];
      return true;
    }
  }
  return false;
}

int BurnTool::Run(const BurnOptions& options) {
  // ---- the package, before anything is written ----
  FirmwarePackage package;
  std::string error;
  // The package is checked before the device is touched, so every failure up to here leaves the
  // device as it was.
  if (!FirmwarePackage::Read(options.package, package, error)) {
    m_print("Error: " + error + "; nothing was written.");
    return burn_status::kBadPackage;
  }
  // With the recovery vendor id, Run skips the package identity check, the enter step and the
  // final wait for the device.
  const bool recoveryGiven = options.vid == kRecoveryVendorId;
  if (!recoveryGiven && (package.vid != options.vid || package.pid != options.pid)) {
    m_print("Error: the firmware package is for " + Hex4(package.vid) + ":" + Hex4(package.pid) + ", not for " +
            Hex4(options.vid) + ":" + Hex4(options.pid) + "; nothing was written.");
    return burn_status::kBadPackage;
  }
  m_print("Firmware " + package.versionText + " for " + Hex4(package.vid) + ":" + Hex4(package.pid) + ", " +
          std::to_string(package.payload.size()) + " bytes, CRC-32 checked.");

  // ---- the device, into its recovery state ----
  std::optional<Found> target = FindFlashCollection(options.vid, options.pid, options.usagePage, options.usage);
  if (!target) {
    m_print("No DFU capable USB device found (" + Hex4(options.vid) + ":" + Hex4(options.pid) + ", usage page " +
            Hex4(options.usagePage) + ").");
    return burn_status::kNoDevice;
  }
  // The enter report is only written, never answered; the device is then looked for again under
  // the recovery vendor id, with any product id.
  if (!recoveryGiven) {
    HidOpenStatus status = HidOpenStatus::Failed;
    std::unique_ptr<HidDevice> device = m_bus.OpenPath(target->path, &status);
    if (!device) {
      m_print(status == HidOpenStatus::PermissionDenied ? "Error: permission denied on " + target->path
                                                        : "Error: cannot open " + target->path);
      return burn_status::kFlashFailed;
    }
    std::vector<unsigned char> enter = FlashReport(sim::flash::kEnter);
    if (device->Write(enter.data(), enter.size()) != static_cast<int>(enter.size())) {
      m_print("Error: the device did not take the switch into its upgrade mode.");
      return burn_status::kFlashFailed;
    }
    m_print("Switching the device into its upgrade mode...");
    m_sleep(m_waits.afterEnter);
    target = WaitFor(kRecoveryVendorId, -1, options.usagePage, options.usage);
    if (!target) {
      m_print("Error: the device did not come back in its upgrade mode.");
      return burn_status::kFlashFailed;
    }
  }

  // ---- the image ----
  HidOpenStatus openStatus = HidOpenStatus::Failed;
  std::unique_ptr<HidDevice> loader = m_bus.OpenPath(target->path, &openStatus);
  if (!loader) {
    m_print("Error: cannot open the device in its upgrade mode.");
    return burn_status::kFlashFailed;
  }
  // Shared exit for any exchange that gets no matching answer once the loader is open; it always
  // returns kFlashFailed.
  const auto lost = [&](const std::string& when) {
    m_print("Error: the device was lost " + when + "; it waits in its upgrade mode, flash it again.");
    return burn_status::kFlashFailed;
  };
  unsigned char status = 0;
  std::vector<unsigned char> start = FlashReport(sim::flash::kStart);
  // The start report carries the image size in bytes 3..6 and its CRC-32 in 7..10, both
  // little-endian, and the three version numbers in 11..13, each cut to one byte.
  Put32(start, 3, static_cast<std::uint32_t>(package.payload.size()));
  Put32(start, 7, sim::flash::Crc32(package.payload.data(), package.payload.size()));
  for (int i = 0; i < 3; ++i) start[11 + static_cast<std::size_t>(i)] = static_cast<unsigned char>(package.version[i]);
  if (!Ask(*loader, sim::flash::kStart, start, status)) return lost("before the download");
  if (status != sim::flash::kOk) {
    m_print("Error: the device refused the image (status " + std::to_string(status) + ").");
    return burn_status::kFlashFailed;
  }
  // Starting from -1 makes the first chunk always print a line, even when its percentage is 0.
  int shown = -1;
  for (std::size_t offset = 0; offset < package.payload.size();) {
    // The last chunk may be shorter. Its length goes in byte 7 and its data from byte 8 on, after
    // the 32-bit offset in bytes 3..6.
    const std::size_t count = std::min(sim::flash::kChunkBytes, package.payload.size() - offset);
    std::vector<unsigned char> data = FlashReport(sim::flash::kData);
    Put32(data, 3, static_cast<std::uint32_t>(offset));
    data[7] = static_cast<unsigned char>(count);
    std::copy_n(package.payload.begin() + static_cast<std::ptrdiff_t>(offset), count, data.begin() + 8);
    if (!Ask(*loader, sim::flash::kData, data, status)) return lost("during the download");
    if (status != sim::flash::kOk) {
      m_print("Error: the device refused a part of the image (status " + std::to_string(status) + ").");
      return burn_status::kFlashFailed;
    }
    offset += count;
    // For a 1000-byte image with 570 bytes sent, this is 57. A line is printed only when the value
    // changes, and the last one shows 100.
    const int percent = static_cast<int>(offset * 100 / package.payload.size());
    if (percent != shown) {
      char line[80];
      std::snprintf(line, sizeof line, "%s  %d%%", kProgressMarker, percent);
      m_print(line);
      shown = percent;
    }
  }
  std::vector<unsigned char> finish = FlashReport(sim::flash::kFinish);
  if (!Ask(*loader, sim::flash::kFinish, finish, status)) return lost("while it checked the image");
  if (status != sim::flash::kOk) {
    m_print("Error: the device found the image damaged (status " + std::to_string(status) + ").");
    return burn_status::kFlashFailed;
  }
  m_print("Download done");
  std::vector<unsigned char> reboot = FlashReport(sim::flash::kReboot);
  // The reboot write's result is not checked and no answer is awaited; the handle is closed before
  // the afterReboot wait.
  loader->Write(reboot.data(), reboot.size());
  loader.reset();

  // ---- the device, back with its new firmware ----
  m_sleep(m_waits.afterReboot);
  // In recovery mode there is no known product id to wait for, so success is reported once the
  // image was taken.
  if (!recoveryGiven && !WaitFor(options.vid, options.pid, options.usagePage, options.usage)) {
    m_print("Error: the device did not come back after the upgrade.");
    return burn_status::kFlashFailed;
  }
  m_print("All images burn successfully");
  return burn_status::kDone;
}
