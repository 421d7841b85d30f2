// The update server's side of the update check (device tasks 23..27 and 32..34, run by the
// device worker when the software-update switch is on): the version files of the program and of
// each model's mouse and receiver firmware, and the firmware packages, downloaded, unpacked and
// checked before anything is offered for flashing.
//
// What comes from the network is distrusted: only a 200 answer whose body is digits and dots
// is a version, and only such a version ever becomes part of a file name or an address.  The
// program itself is never installed from a download: a newer program version is reported, and
// the main window opens its download page (the system's package manager installs it).
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

#include "device/DeviceTask.h"
#include "device/FirmwareCheck.h"

class ServerUpdate {
 public:
  // Longest version texts the server's files may hold.
  static constexpr std::size_t kLongestFirmwareVersion = 9;
  static constexpr std::size_t kLongestSoftwareVersion = 10;

  struct Settings {
    std::wstring serverAddress;  // scheme and host, ending with "/"
    bool debugServer = false;    // the debug folders instead of the release folders
    std::wstring tempFolder;     // where packages are downloaded and unpacked (ends with "/")
  };

  // The versions the check compares with.
  struct Versions {
    std::wstring mouse;     // empty when the mouse's version was not read
    std::wstring receiver;  // empty without a receiver
    std::wstring software;  // the program's own
  };

  // A firmware package ready for flashing (read and checked).
  struct Package {
    std::wstring path;
    std::wstring version;
    int vid = 0;
    int pid = 0;
  };

  // The result of a software check.
  enum class SoftwareResult { Newer, NotNewer, NoVersion, Stopped };

  explicit ServerUpdate(Settings settings);

  static bool IsServerTask(DeviceTask task);

  // Runs one of the tasks 23..27, 32..34 for the model devType.  progress (may be empty) is told
  // 0..100 by the package downloads.  The outcome asks for message 1692 (target, code).
  FirmwareCheck::Outcome Run(DeviceTask task, int devType, const Versions& versions,
                             const std::function<void(int)>& progress);

  // The program's check on its own (the settings dialog's worker runs it too, with a stop flag
  // of its own; null: the device worker's).
  SoftwareResult CheckSoftware(const std::wstring& current, std::wstring& remote,
                               const std::atomic<bool>* keepGoing = nullptr);

  // What the last firmware check of a target found (firmware_target::kMouse or kReceiver).
  FirmwareTarget Target(int target) const;
  std::wstring RemoteSoftwareVersion() const;
  // The package the last download of a target left ready; an empty path when there is none.
  Package DownloadedPackage(int target) const;

  // Ends the device worker's transfer in progress, or the download queued next (from any
  // thread); the stop holds for that one task.
  void StopTransfer() { m_keep_going.store(false); }
  void AllowTransfers() { m_keep_going.store(!m_closed.load()); }
  // The program is closing: every transfer ends now and none starts any more, so the worker
  // never holds the window open for a slow server.
  void Close() {
    m_closed.store(true);
    m_keep_going.store(false);
  }

  // Folders on the server.
  std::wstring SoftwareBasePath() const;
  std::wstring FirmwareBasePath(int devType) const;  // empty for an unknown model

  // A version file's body as a version: surrounding blanks and line ends dropped, then 1..most
  // characters of digits and single dots; false for anything else.
  static bool AcceptVersionText(const std::string& body, std::size_t most, std::wstring& version);

 private:
  FirmwareCheck::Outcome RunTask(DeviceTask task, int devType, const Versions& versions,
                                 const std::function<void(int)>& progress);
  FirmwareCheck::Outcome CheckFirmware(DeviceTask task, int devType, const Versions& versions);
  FirmwareCheck::Outcome DownloadFirmware(bool receiver, int devType, const std::function<void(int)>& progress);

  const Settings m_settings;
  std::atomic<bool> m_keep_going{true};
  std::atomic<bool> m_closed{false};

  mutable std::mutex m_lock;  // guards what follows
  FirmwareTarget m_mouse;
  FirmwareTarget m_receiver;
  std::wstring m_remote_software;
  Package m_mouse_package;
  Package m_receiver_package;
};
