/*
 * Compares a device's firmware version with the version the catalog lists for the model and keeps
 * what it found for the flashing. Run takes the target (mouse or receiver) and whether it is
 * silent from the task. It looks up the catalog entry for that target's connection mode, branches
 * on the comparison, and then replaces the stored record for that target as a whole under m_lock.
 * Target copies a record under the same lock, so a reader on another thread never sees a
 * half-written one.
 */
#include "device/FirmwareCheck.h"

#include "device/VersionCompare.h"

namespace {

// These are dev_mode values in the catalog: the mouse is always looked up under its wired entry
// and the receiver under its receiver entry, whatever link the mouse uses now.
constexpr int kWiredMode = 0;
constexpr int kReceiverMode = 1;
// Both targets hold this version with state kNoCheck until a Run for them replaces the record.
constexpr wchar_t kInitialTargetVersion[] = L"1.0.10";

// The model's identity in one connection mode, as the catalog lists it.
const ConnectionModeEntry* IdentityOf(const std::vector<ConnectionModeEntry>& modes, int devType, int mode) {
  // The first matching entry wins. The returned pointer points into modes and is valid only while
  // that vector lives.
  for (const ConnectionModeEntry& entry : modes) {
    if (entry.dev_type == devType && entry.dev_mode == mode) return &entry;
  }
  return nullptr;
}

}  // namespace

FirmwareCheck::FirmwareCheck() {
  m_mouse.version = kInitialTargetVersion;
  m_receiver.version = kInitialTargetVersion;
}

bool FirmwareCheck::IsCatalogCheck(DeviceTask task) {
  return task == DeviceTask::CatalogCheckMouseFirmware || task == DeviceTask::CatalogCheckReceiverFirmware ||
         task == DeviceTask::CatalogCheckMouseFirmwareSilent || task == DeviceTask::CatalogCheckReceiverFirmwareSilent;
}

FirmwareTarget FirmwareCheck::Target(int target) const {
  std::lock_guard<std::mutex> hold(m_lock);
  return target == firmware_target::kReceiver ? m_receiver : m_mouse;
}

FirmwareCheck::Outcome FirmwareCheck::Run(DeviceTask task, const DeviceCatalog& catalog, int devType,
                                          const std::wstring& deviceVersion) {
  if (!IsCatalogCheck(task)) return {};
  const bool receiver =
      task == DeviceTask::CatalogCheckReceiverFirmware || task == DeviceTask::CatalogCheckReceiverFirmwareSilent;
  const bool silent =
      task == DeviceTask::CatalogCheckMouseFirmwareSilent || task == DeviceTask::CatalogCheckReceiverFirmwareSilent;
  const int target = receiver ? firmware_target::kReceiver : firmware_target::kMouse;

  FirmwareTarget found;
  // This is a local copy, so the pointer IdentityOf returns stays valid down to the reads of vid
  // and pid.
  const std::vector<ConnectionModeEntry> modes = catalog.ConnectionModes();
  const ConnectionModeEntry* identity = IdentityOf(modes, devType, receiver ? kReceiverMode : kWiredMode);
  if (identity != nullptr) found.version = identity->fw_version;

  Outcome outcome{false, target, firmware_result::kNotNewer};
  const int order = CompareVersions(deviceVersion, found.version);
  // This is tested before the comparison: no catalog entry leaves version empty and lands here, so
  // identity is never null in the newer branch.
  if (found.version.empty()) {
    found.state = FirmwareTarget::kNotNewer;
    outcome.post = !silent;
  } else if (order == kVersionUnknown) {
    // Nothing was read to compare with (no receiver, no answer): the state stays unchecked.
    found.state = FirmwareTarget::kNoCheck;
    outcome.post = !silent;
    outcome.code = IsVersionText(found.version) ? firmware_result::kDeviceUnknown : firmware_result::kNotNewer;
  } else if (order > 0) {
    found.state = FirmwareTarget::kNewer;
    found.vid = identity->vid;
    found.pid = identity->pid;
    // A newer version is posted even by the silent tasks 30 and 31. For example, a silent receiver
    // check whose catalog version compares newer posts (kReceiver, kCatalogNewer).
    outcome.post = true;
    outcome.code = firmware_result::kCatalogNewer;
  } else {
    found.state = FirmwareTarget::kNotNewer;
    outcome.post = !silent;
  }

  std::lock_guard<std::mutex> hold(m_lock);
  (receiver ? m_receiver : m_mouse) = found;
  return outcome;
}
