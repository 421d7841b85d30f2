// What the main window does with the update server's results (message 1692 with the codes of
// the server checks): it offers a newer firmware and, once the user agrees, has the device
// worker download its package while the download dialog shows the progress, then flashes the
// checked package; it reports a newer program version and opens its download page, since the
// program itself is installed by the system's package manager, never from a download.
//
// Everything here runs on the UI thread; the worker's progress reaches it through the main
// window.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/dialogs/FirmwareFlash.h"
#include "device/ServerUpdate.h"

class DeviceLink;
class DeviceManager;
class DownloadDlg;

class UpdateOffers {
 public:
  struct Context {
    std::function<int(plat::HWND, const std::wstring&, const std::wstring&, int)> messageBox;
    std::function<bool(const std::wstring& file, const std::wstring& parameters)> shellOpen;
    DeviceLink* link = nullptr;
    DeviceManager* manager = nullptr;
    ServerUpdate* server = nullptr;
    std::wstring programFolder;                 // ends with "/"
    std::function<std::wstring()> downloadPage; // the program's download page
    std::function<int()> deviceType;            // the selected model
    // Told after the download dialog closed: the progress it showed and whether a package came.
    std::function<void(const std::vector<int>& progress, bool ready)> downloaded;
    std::function<void(const std::vector<int>& progress, bool succeeded)> flashed;
  };

  explicit UpdateOffers(Context context) : m_context(std::move(context)) {}

  // Message 1692 from a server task; false for the codes that are not the server's.
  bool Handle(plat::HWND owner, unsigned target, long code);
  // A download's progress (UI thread).
  void ShowProgress(int target, int percent);
  bool Upgrading() const { return m_upgrading; }

 private:
  int Ask(plat::HWND owner, int titleId, const std::wstring& text, int style);
  void OfferSoftware(plat::HWND owner);
  void OpenDownloadPage(plat::HWND owner);
  void OfferFirmware(plat::HWND owner, int target);
  void AfterDownload(plat::HWND owner, int target, long code);

  Context m_context;
  // The silent checks prompt once a run for each target (program, mouse, receiver).
  bool m_notify[4] = {false, true, true, true};
  bool m_upgrading = false;
  DownloadDlg* m_download = nullptr;
  int m_download_target = 0;
  long m_download_code = 0;
  bool m_download_cancelled = false;
};
