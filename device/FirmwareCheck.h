// The firmware check against the catalog (device tasks 28..31): the catalog lists, for every USB
// identity, the firmware shipped beside the program; a device that runs an older one is offered
// the flash.  The result goes to the main window as message 1692 (target, code); what was found
// stays here for the flashing (target version and the identity it belongs to).
//
// The mouse is always compared with the firmware of the model's own wired identity and the
// receiver with that of the model's receiver identity: a mouse linked through its receiver is
// never offered the receiver's firmware.  A device whose version was not read (no receiver
// plugged in, the mouse not answering) is not compared at all.
#pragma once

#include <mutex>
#include <string>

#include "device/DeviceCatalog.h"
#include "device/DeviceTask.h"

// wParam of message 1692: what a version belongs to.
namespace firmware_target {
inline constexpr int kSoftware = 1;
inline constexpr int kMouse = 2;
inline constexpr int kReceiver = 3;
}  // namespace firmware_target

// lParam of message 1692.
namespace firmware_result {
inline constexpr int kNotNewer = 0;            // not newer, or the catalog ships none
inline constexpr int kDeviceUnknown = 2;       // asked for, but the device's version is not known
inline constexpr int kServerSilentNewer = 1;   // the update server's silent check
inline constexpr int kServerNewer = 10;        // the update server's check the user asked for
inline constexpr int kPackageReady = 100;      // a downloaded package is ready to flash
inline constexpr int kCatalogNewer = 200;      // the catalog ships a newer firmware
// The update server's check the user asked for got no version (no connection, an error status,
// a text that is no version): said, instead of the silence a failed check would leave.
inline constexpr int kServerNoVersion = 3;
// A package download failed or its package was damaged: nothing is flashed.
inline constexpr int kDownloadFailed = 4;
}  // namespace firmware_result

// What the last check of a target found.
struct FirmwareTarget {
  static constexpr int kNoCheck = 0;
  static constexpr int kNewer = 1;
  static constexpr int kNotNewer = 2;

  std::wstring version;  // the catalog's version ("" when it ships none)
  int vid = 0;           // the identity the version belongs to; 0 unless it is newer
  int pid = 0;
  int state = kNoCheck;
};

class FirmwareCheck {
 public:
  // What a check asks to be posted: nothing (post false) or message 1692 (target, code).
  struct Outcome {
    bool post = false;
    int target = 0;
    int code = 0;
  };

  FirmwareCheck();

  static bool IsCatalogCheck(DeviceTask task);
  // Runs one of the tasks 28..31 for the model devType.  deviceVersion is the version read from
  // the mouse (28, 30) or the receiver (29, 31); empty when it was not read.  The silent checks
  // (30, 31) ask to post only a newer version.
  Outcome Run(DeviceTask task, const DeviceCatalog& catalog, int devType, const std::wstring& deviceVersion);

  // The target's last result (firmware_target::kMouse or kReceiver).  Safe from any thread.
  FirmwareTarget Target(int target) const;

 private:
  mutable std::mutex m_lock;
  FirmwareTarget m_mouse;
  FirmwareTarget m_receiver;
};
