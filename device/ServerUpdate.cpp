// The update server's checks and package downloads.
#include "device/ServerUpdate.h"

#include <filesystem>
#include <system_error>

#include "device/DeviceCatalog.h"
#include "device/FirmwarePackage.h"
#include "device/PackageArchive.h"
#include "device/VersionCompare.h"
#include "platform/os/Folders.h"
#include "platform/os/HttpClient.h"
#include "platform/os/TextConvert.h"
#include "platform/os/Trace.h"

namespace {

namespace fs = std::filesystem;

// Errors are ignored, so a file that does not exist is fine.
void RemoveFile(const std::wstring& path) {
  std::error_code ec;
  fs::remove(fs::path(plat::ToUtf8(path)), ec);
}

// Tasks not listed here concern the mouse.
bool IsReceiverTask(DeviceTask task) {
  return task == DeviceTask::ServerCheckReceiverFirmware || task == DeviceTask::ServerCheckReceiverFirmwareSilent ||
         task == DeviceTask::DownloadReceiverFirmware;
}

}  // namespace

ServerUpdate::ServerUpdate(Settings settings) : m_settings(std::move(settings)) {}

// Relies on the firmware and software checks, and the downloads, each forming one contiguous range
// of task codes.
bool ServerUpdate::IsServerTask(DeviceTask task) {
  const int code = TaskCode(task);
  return (code >= TaskCode(DeviceTask::ServerCheckSoftware) && code <= TaskCode(DeviceTask::ServerCheckReceiverFirmwareSilent)) ||
         (code >= TaskCode(DeviceTask::DownloadSoftware) && code <= TaskCode(DeviceTask::DownloadReceiverFirmware));
}

// Trims spaces, tabs, CR and LF, then refuses blank text, text longer than most, any character
// other than a digit or a dot, and text IsVersionText rejects. The body "1.0.12\r\n" yields
// L"1.0.12". version changes only on success, and widening byte by byte suffices because only
// ASCII digits and dots remain.
bool ServerUpdate::AcceptVersionText(const std::string& body, std::size_t most, std::wstring& version) {
  const auto first = body.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return false;
  const auto last = body.find_last_not_of(" \t\r\n");
  const std::string text = body.substr(first, last - first + 1);
  if (text.size() > most) return false;
  for (const char c : text) {
    if (c != '.' && (c < '0' || c > '9')) return false;
  }
  const std::wstring wide(text.begin(), text.end());
  if (!IsVersionText(wide)) return false;
  version = wide;
  return true;
}

// The server address is joined directly, so it has to end with its own separator; the result is,
// for example, address + "software-upgrade/ORVEK/release/".
std::wstring ServerUpdate::SoftwareBasePath() const {
  return m_settings.serverAddress + L"software-upgrade/ORVEK/" + (m_settings.debugServer ? L"debug/" : L"release/");
}

// Empty when the catalog has no firmware folder for devType, and every caller treats empty as a
// failure.
std::wstring ServerUpdate::FirmwareBasePath(int devType) const {
  const std::wstring folder = DeviceCatalog::FirmwareFolder(devType);
  if (folder.empty()) return {};
  return m_settings.serverAddress + L"firmware-upgrade/orvek/" + folder +
         (m_settings.debugServer ? L"/debug/" : L"/release/");
}

FirmwareTarget ServerUpdate::Target(int target) const {
  // Returns a copy taken under the lock, so a caller on another thread sees a whole record.
  std::lock_guard<std::mutex> hold(m_lock);
  return target == firmware_target::kReceiver ? m_receiver : m_mouse;
}

std::wstring ServerUpdate::RemoteSoftwareVersion() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_remote_software;
}

ServerUpdate::Package ServerUpdate::DownloadedPackage(int target) const {
  std::lock_guard<std::mutex> hold(m_lock);
  return target == firmware_target::kReceiver ? m_receiver_package : m_mouse_package;
}

// ---- checks ----

ServerUpdate::SoftwareResult ServerUpdate::CheckSoftware(const std::wstring& current, std::wstring& remote,
                                                         const std::atomic<bool>* keepGoing) {
  // remote is cleared first so every failure leaves it empty. The caller's stop flag is used when
  // given, otherwise m_keep_going. The shared remote version is replaced only after an accepted
  // version text.
  remote.clear();
  std::string body;
  const int fetched =
      plat::HttpFetchText(SoftwareBasePath() + L"version", body, keepGoing != nullptr ? keepGoing : &m_keep_going);
  if (fetched == plat::kHttpStopped) return SoftwareResult::Stopped;
  if (fetched != plat::kHttpDone || !AcceptVersionText(body, kLongestSoftwareVersion, remote)) {
    remote.clear();
    return SoftwareResult::NoVersion;
  }
  {
    std::lock_guard<std::mutex> hold(m_lock);
    m_remote_software = remote;
  }
  return CompareVersions(current, remote) > 0 ? SoftwareResult::Newer : SoftwareResult::NotNewer;
}

FirmwareCheck::Outcome ServerUpdate::CheckFirmware(DeviceTask task, int devType, const Versions& versions) {
  const bool receiver = IsReceiverTask(task);
  const bool silent =
      task == DeviceTask::ServerCheckMouseFirmwareSilent || task == DeviceTask::ServerCheckReceiverFirmwareSilent;
  const int target = receiver ? firmware_target::kReceiver : firmware_target::kMouse;
  // The default outcome posts nothing and reports not-newer.
  FirmwareCheck::Outcome outcome{false, target, firmware_result::kNotNewer};

  const std::wstring base = FirmwareBasePath(devType);
  std::string body;
  FirmwareTarget found;
  // An unknown model folder, a failed or stopped fetch, and unacceptable text all take the same
  // path.
  if (base.empty() || plat::HttpFetchText(base + (receiver ? L"dongle_version" : L"mouse_version"), body,
                                          &m_keep_going) != plat::kHttpDone ||
      !AcceptVersionText(body, kLongestFirmwareVersion, found.version)) {
    // Nothing is kept of a failed check: a download follows only the check that found it.
    {
      std::lock_guard<std::mutex> hold(m_lock);
      (receiver ? m_receiver : m_mouse) = FirmwareTarget{};
    }
    outcome.post = !silent;
    outcome.code = firmware_result::kServerNoVersion;
    return outcome;
  }
  const std::wstring& device = receiver ? versions.receiver : versions.mouse;
  // An unknown comparison stores kNoCheck. A newer version is always posted, using the silent code
  // for silent checks. Any other result is posted only when the check is not silent.
  const int order = CompareVersions(device, found.version);
  if (order == kVersionUnknown) {
    found.state = FirmwareTarget::kNoCheck;
    outcome.post = !silent;
    outcome.code = firmware_result::kDeviceUnknown;
  } else if (order > 0) {
    found.state = FirmwareTarget::kNewer;
    outcome.post = true;
    outcome.code = silent ? firmware_result::kServerSilentNewer : firmware_result::kServerNewer;
  } else {
    found.state = FirmwareTarget::kNotNewer;
    outcome.post = !silent;
  }
  // The found version is stored for the target, and DownloadFirmware proceeds only when its state
  // is kNewer.
  std::lock_guard<std::mutex> hold(m_lock);
  (receiver ? m_receiver : m_mouse) = found;
  return outcome;
}

// ---- downloads ----

FirmwareCheck::Outcome ServerUpdate::DownloadFirmware(bool receiver, int devType,
                                                      const std::function<void(int)>& progress) {
  const int target = receiver ? firmware_target::kReceiver : firmware_target::kMouse;
  FirmwareCheck::Outcome failed{true, target, firmware_result::kDownloadFailed};
  // A stop flag already cleared fails at once, before the last package is forgotten.
  if (!m_keep_going.load()) return failed;  // stopped before it began
  FirmwareTarget offered = Target(target);
  {
    // The previous package is dropped first so any failure below leaves none recorded.
    std::lock_guard<std::mutex> hold(m_lock);
    (receiver ? m_receiver_package : m_mouse_package) = Package{};
  }
  // Checked again here: this text becomes a file name, an address and a delete.
  std::wstring version;
  const std::string versionBytes = plat::ToUtf8(offered.version);
  const std::wstring base = FirmwareBasePath(devType);
  // The version checked again must equal the offered text exactly.
  if (offered.state != FirmwareTarget::kNewer || base.empty() ||
      !AcceptVersionText(versionBytes, kLongestFirmwareVersion, version) || version != offered.version) {
    ORVEK_TRACE("no newer firmware was offered by the server: nothing to download");
    return failed;
  }
  // For mouse version 1.0.12 this downloads base + "mouse_1.0.12_fota.zip" and expects
  // "mouse_1.0.12_fota.fwpkg" unpacked into the same folder.
  const std::wstring stem = std::wstring(receiver ? L"dongle_" : L"mouse_") + version + L"_fota";
  const std::wstring folder = plat::WithTrailingSeparator(m_settings.tempFolder);
  if (m_settings.tempFolder.empty() || !plat::CreateFolderTree(folder)) return failed;
  const std::wstring zip = folder + stem + L".zip";
  const std::wstring packagePath = folder + stem + L".fwpkg";
  // Stale files are removed so a leftover package from an earlier download cannot pass as the new
  // one.
  RemoveFile(zip);
  RemoveFile(packagePath);

  if (progress) progress(0);
  const int downloaded = plat::HttpDownloadFile(base + stem + L".zip", zip, progress, &m_keep_going);
  if (downloaded != plat::kHttpDone) return failed;
  // The zip is removed whether or not unpacking succeeded.
  const PackageArchive::Result unpacked = PackageArchive::ExtractAll(zip, folder);
  RemoveFile(zip);
  if (unpacked != PackageArchive::Result::Extracted) return failed;

  FirmwarePackage package;
  std::string error;
  // The package must be for the same target and carry exactly the offered version; otherwise it is
  // deleted.
  if (!FirmwarePackage::Read(plat::ToUtf8(packagePath), package, error) || package.receiver != receiver ||
      plat::FromUtf8(package.versionText) != version) {
    ORVEK_TRACE("downloaded package %s refused: %s", plat::ToUtf8(packagePath).c_str(),
                error.empty() ? "not the firmware offered" : error.c_str());
    RemoveFile(packagePath);
    return failed;
  }
  std::lock_guard<std::mutex> hold(m_lock);
  (receiver ? m_receiver_package : m_mouse_package) = Package{packagePath, version, package.vid, package.pid};
  return {true, target, firmware_result::kPackageReady};
}

FirmwareCheck::Outcome ServerUpdate::Run(DeviceTask task, int devType, const Versions& versions,
                                         const std::function<void(int)>& progress) {
  const FirmwareCheck::Outcome outcome = RunTask(task, devType, versions, progress);
  AllowTransfers();  // a stop ends one task, not the ones after it
  return outcome;
}

FirmwareCheck::Outcome ServerUpdate::RunTask(DeviceTask task, int devType, const Versions& versions,
                                             const std::function<void(int)>& progress) {
  // Tasks not handled here return the default outcome.
  switch (task) {
    case DeviceTask::ServerCheckSoftware: {
      std::wstring remote;
      // Only a newer program version is posted; a stop, a missing version and a not-newer result
      // all return the default outcome.
      if (CheckSoftware(versions.software, remote) == SoftwareResult::Newer) {
        return {true, firmware_target::kSoftware, firmware_result::kServerSilentNewer};
      }
      return {};
    }
    case DeviceTask::ServerCheckMouseFirmware:
    case DeviceTask::ServerCheckReceiverFirmware:
    case DeviceTask::ServerCheckMouseFirmwareSilent:
    case DeviceTask::ServerCheckReceiverFirmwareSilent:
      return CheckFirmware(task, devType, versions);
    case DeviceTask::DownloadSoftware: {
      // The program is not installed from a download here: a known newer version sends the
      // user to its download page instead.
      const std::wstring remote = RemoteSoftwareVersion();
      // Uses the version stored by the last successful CheckSoftware; it is empty when none
      // succeeded.
      if (!remote.empty() && CompareVersions(versions.software, remote) > 0) {
        return {true, firmware_target::kSoftware, firmware_result::kPackageReady};
      }
      return {};
    }
    case DeviceTask::DownloadMouseFirmware:
    case DeviceTask::DownloadReceiverFirmware:
      return DownloadFirmware(task == DeviceTask::DownloadReceiverFirmware, devType, progress);
    default:
      return {};
  }
}
