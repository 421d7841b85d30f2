// The update server's offers, the download dialog and the flash of a downloaded package.
#include "app/UpdateOffers.h"

#include "app/dialogs/DownloadDlg.h"
#include "app/dialogs/FirmwareTexts.h"
#include "device/DeviceLink.h"
#include "device/DeviceManager.h"
#include "platform/os/Format.h"
#include "platform/os/Language.h"

namespace {

// The two style codes go to the context's messageBox and its answer is compared with kAnswerOk;
// kDialogFailed is the result of RunDownloadDialog that OfferFirmware treats as "no dialog was
// shown".
constexpr int kStyleOk = 0;
constexpr int kStyleOkCancel = 4;
constexpr int kAnswerOk = 1;
constexpr unsigned kDialogFailed = static_cast<unsigned>(-1);

int TitleOf(int target) {
  return target == firmware_target::kReceiver ? firmware_text::kReceiverTitle : firmware_text::kMouseTitle;
}

}  // namespace

// Without a messageBox callback nothing is shown and -1 comes back, which never equals kAnswerOk,
// so every offer made through here counts as declined.
int UpdateOffers::Ask(plat::HWND owner, int titleId, const std::wstring& text, int style) {
  if (!m_context.messageBox) return -1;
  return m_context.messageBox(owner, plat::LanText(titleId), text, style);
}

// Results are split by target: program results first, then mouse and receiver. Any other target,
// and any code not listed for it, returns false. Every listed code returns true, even when nothing
// is shown.
bool UpdateOffers::Handle(plat::HWND owner, unsigned target, long code) {
  if (m_context.server == nullptr) return false;
  if (target == firmware_target::kSoftware) {
    if (code == firmware_result::kServerSilentNewer || code == firmware_result::kServerNewer) {
      // A requested check (kServerNewer) always offers, while a silent one offers only while the
      // program's flag is still set. Either kind clears the flag, so later silent checks stay
      // quiet for the rest of the run.
      if (code == firmware_result::kServerNewer || m_notify[firmware_target::kSoftware]) {
        m_notify[firmware_target::kSoftware] = false;
        OfferSoftware(owner);
      }
      return true;
    }
    // For the program, a ready package only leads to the download page; nothing is flashed.
    if (code == firmware_result::kPackageReady) {
      OpenDownloadPage(owner);
      return true;
    }
    return false;
  }
  if (target != firmware_target::kMouse && target != firmware_target::kReceiver) return false;
  switch (code) {
    case firmware_result::kServerSilentNewer:
      if (m_notify[target]) {
        m_notify[target] = false;  // asked once a run: a declined offer does not come back at every read
        OfferFirmware(owner, static_cast<int>(target));
      }
      return true;
    // A requested check offers each time and neither reads nor clears the silent-check flag.
    case firmware_result::kServerNewer:
      OfferFirmware(owner, static_cast<int>(target));
      return true;
    case firmware_result::kServerNoVersion:
      Ask(owner, TitleOf(static_cast<int>(target)), plat::LanText(firmware_text::kServerNoVersion), kStyleOk);
      return true;
    // A download's end goes one of three ways. If the open dialog belongs to this target, the end
    // is handed to that dialog. If the user stopped that download, it ends quietly. Otherwise it
    // goes straight to AfterDownload, for example after the dialog could not be shown.
    case firmware_result::kPackageReady:
    case firmware_result::kDownloadFailed:
      if (m_download != nullptr && m_download_target == static_cast<int>(target)) {
        m_download_code = code;
        m_download->Finish(code == firmware_result::kPackageReady);
      } else if (m_download_cancelled) {
        m_download_cancelled = false;  // the end of the download the user stopped: nothing is flashed
      } else {
        AfterDownload(owner, static_cast<int>(target), code);
      }
      return true;
    default:
      return false;
  }
}

// Progress for another target, or with no dialog up, is dropped.
void UpdateOffers::ShowProgress(int target, int percent) {
  if (m_download != nullptr && m_download_target == target) m_download->SetProgress(percent);
}

void UpdateOffers::OfferSoftware(plat::HWND owner) {
  const std::wstring text =
      plat::FormatW(plat::LanText(firmware_text::kSoftwareNewer).c_str(), m_context.server->RemoteSoftwareVersion().c_str());
  if (Ask(owner, firmware_text::kSoftwareTitle, text, kStyleOkCancel) == kAnswerOk) OpenDownloadPage(owner);
}

// The message naming the page appears when there is no page, no shellOpen, or opening fails. With
// an empty page it names an empty path.
void UpdateOffers::OpenDownloadPage(plat::HWND owner) {
  const std::wstring page = m_context.downloadPage ? m_context.downloadPage() : std::wstring();
  if (!page.empty() && m_context.shellOpen && m_context.shellOpen(page, L"")) return;
  Ask(owner, firmware_text::kSoftwareTitle,
      plat::FormatW(plat::LanText(firmware_text::kPageNotOpened).c_str(), page.c_str()), kStyleOk);
}

// Only a target that the server reports as newer is offered. Once the user agrees, the download
// state is set and the download task is queued. The dialog then runs modally while Handle and
// ShowProgress reach it through m_download, and what Handle stored decides the outcome.
void UpdateOffers::OfferFirmware(plat::HWND owner, int target) {
  const bool receiver = target == firmware_target::kReceiver;
  const FirmwareTarget offered = m_context.server->Target(target);
  if (offered.state != FirmwareTarget::kNewer) return;
  const std::wstring text = plat::FormatW(L"%s:v%s, %s", plat::LanText(firmware_text::kNewAvailable).c_str(),
                                          offered.version.c_str(), plat::LanText(firmware_text::kUpdateNow).c_str());
  if (Ask(owner, TitleOf(target), text, kStyleOkCancel) != kAnswerOk) {
    // Declining a receiver update queues a silent mouse firmware check.
    if (receiver && m_context.link != nullptr) m_context.link->QueueDeviceTask(DeviceTask::ServerCheckMouseFirmwareSilent);
    return;
  }
  // When the manager's current device mode is 1, a mouse update stops at the connect-by-cable
  // message and nothing is downloaded.
  if (!receiver && m_context.manager != nullptr && m_context.manager->GetCurrentDevMode() == 1) {
    Ask(owner, firmware_text::kMouseTitle, plat::LanText(firmware_text::kConnectByCable), kStyleOk);
    return;
  }
  if (m_context.link == nullptr) return;
  // The fields are reset before the task is queued, so this download's end is matched against this
  // target and finds no stale code or cancel flag.
  m_upgrading = true;
  m_context.server->AllowTransfers();
  m_download_cancelled = false;
  m_download_target = target;
  m_download_code = 0;
  m_context.link->QueueDeviceTask(receiver ? DeviceTask::DownloadReceiverFirmware : DeviceTask::DownloadMouseFirmware);

  ServerUpdate* server = m_context.server;
  // The dialog lives on this stack frame. m_download points at it only while RunDownloadDialog
  // runs, so Handle and ShowProgress never reach it once it is gone.
  DownloadDlg dialog(plat::LanText(firmware_text::kDownloading), [server] { server->StopTransfer(); });
  m_download = &dialog;
  const unsigned shown = RunDownloadDialog(owner, dialog);
  m_download = nullptr;
  // Still 0 unless Handle saw this download's end while the dialog was up.
  const long code = m_download_code;
  if (shown == kDialogFailed) {
    // Without its dialog the download still runs: its end is handled when it arrives.
    m_upgrading = false;
    return;
  }
  if (code == 0) {
    // Closed by the user before the end: the transfer stops and its end is not reported again.
    m_download_cancelled = true;
    m_upgrading = false;
    if (m_context.downloaded) m_context.downloaded(dialog.ProgressShown(), false);
    return;
  }
  // The callback's second argument is true only when the stored code is kPackageReady.
  if (m_context.downloaded) m_context.downloaded(dialog.ProgressShown(), code == firmware_result::kPackageReady);
  AfterDownload(owner, target, code);
}

// Any code other than kPackageReady is reported as a broken package. A ready one is handed, with
// the context's pieces, to a FirmwareFlash that runs the downloaded package for this target; the
// device type is 0 when no callback is set.
void UpdateOffers::AfterDownload(plat::HWND owner, int target, long code) {
  const bool receiver = target == firmware_target::kReceiver;
  m_upgrading = false;
  if (code != firmware_result::kPackageReady) {
    Ask(owner, TitleOf(target), plat::LanText(firmware_text::kPackageBroken), kStyleOk);
    return;
  }
  FirmwareFlash::Context flash;
  flash.owner = owner;
  flash.messageBox = m_context.messageBox;
  flash.link = m_context.link;
  flash.manager = m_context.manager;
  flash.programFolder = m_context.programFolder;
  flash.flashed = m_context.flashed;
  FirmwareFlash(std::move(flash))
      .RunPackage(receiver, m_context.deviceType ? m_context.deviceType() : 0,
                  m_context.server->DownloadedPackage(target).path);
}
