#include "app/dialogs/FirmwareFlash.h"

#include <filesystem>

#include "app/dialogs/FirmwareTexts.h"
#include "app/dialogs/UpgradeDlg.h"
#include "device/DeviceLink.h"
#include "device/DeviceManager.h"
#include "platform/os/Format.h"
#include "platform/os/Language.h"
#include "platform/os/Shell.h"
#include "platform/os/TextConvert.h"

namespace {

constexpr int kStyleOk = 0;
constexpr int kStyleOkCancel = 4;
constexpr int kAnswerOk = 1;

}  // namespace

std::wstring FirmwareFlash::FirmwareFile(const std::wstring& programFolder, int vid, int pid,
                                         const std::wstring& version) {
  return plat::FormatW(L"%sfirmware/%04x_%04x_%s.fwpkg", programFolder.c_str(), vid, pid, version.c_str());
}

std::wstring FirmwareFlash::ToolPath(const std::wstring& programFolder) {
  return programFolder + L"BurnTool/burntool";
}

std::vector<std::wstring> FirmwareFlash::ToolArguments(bool receiver, int vid, int pid, const std::wstring& file) {
  const wchar_t* format = receiver ? L"0x%04x" : L"0x%0x";
  return {L"-dfu",
          L"-pid:" + plat::FormatW(format, pid),
          L"-vid:" + plat::FormatW(format, vid),
          L"-usagepage:0xffb1",
          L"-usage:0x01",
          L"-bin:" + file};
}

int FirmwareFlash::Ask(int titleId, const std::wstring& text, int style) {
  if (!m_context.messageBox) return -1;
  return m_context.messageBox(m_context.owner, plat::LanText(titleId), text, style);
}

FirmwareFlash::Outcome FirmwareFlash::Run(bool receiver, const FirmwareTarget& target) {
  const int title = receiver ? firmware_text::kReceiverTitle : firmware_text::kMouseTitle;
  // Only a yes flashes: a question that could not be asked is no consent.
  const std::wstring offer = plat::FormatW(L"%s:v%s, %s", plat::LanText(firmware_text::kNewAvailable).c_str(),
                                           target.version.c_str(), plat::LanText(firmware_text::kUpdateNow).c_str());
  if (Ask(title, offer, kStyleOkCancel) != kAnswerOk) return Outcome::Declined;
  if (!receiver && m_context.manager != nullptr && m_context.manager->GetCurrentDevMode() == 1) {
    Ask(firmware_text::kMouseTitle, plat::LanText(firmware_text::kConnectByCable), kStyleOk);
    return Outcome::NeedsCable;
  }
  const std::wstring file = FirmwareFile(m_context.programFolder, target.vid, target.pid, target.version);
  if (target.state != FirmwareTarget::kNewer) return Outcome::NoFile;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(plat::ToUtf8(file), ec)) {
    // The offer was made, so its file not being there is said, not swallowed.
    Ask(firmware_text::kUpgradeTitle, plat::LanText(firmware_text::kFileMissing) + L"\n" + file, kStyleOk);
    return Outcome::NoFile;
  }

  // Administrator rights only when this user may not open the devices.
  std::wstring program = ToolPath(m_context.programFolder);
  std::vector<std::wstring> arguments = ToolArguments(receiver, target.vid, target.pid, file);
  if (m_context.manager != nullptr && !m_context.manager->InaccessibleDevices().empty()) {
    Ask(firmware_text::kUpgradeTitle, plat::LanText(firmware_text::kNeedsAdministrator), kStyleOk);
    arguments.insert(arguments.begin(), program);
    program = plat::ElevationHelper();
  }
  Ask(firmware_text::kUpgradeTitle, plat::LanText(firmware_text::kUpgradeStarts), kStyleOk);

  // The device leaves the bus while it is flashed: device refreshes wait until it is done.
  if (m_context.link != nullptr) m_context.link->SetBusy(true);
  UpgradeDlg dialog(program, arguments);
  RunUpgradeDialog(m_context.owner, dialog);
  if (m_context.link != nullptr) {
    m_context.link->SetBusy(false);
    // Read the device again: it came back with another firmware (or in its upgrade mode).
    m_context.link->QueueDeviceTask(DeviceTask::AfterPlug);
  }
  const FlashToolResult result = dialog.Result();
  if (m_context.flashed) m_context.flashed(dialog.ProgressShown(), result.succeeded);
  if (result.succeeded) return Outcome::Flashed;
  std::wstring failure = plat::LanText(firmware_text::kUpgradeFailed);
  if (!result.started) {
    failure += plat::FormatW(L"\n%s %ld", plat::LanText(firmware_text::kToolError).c_str(),
                             static_cast<long>(result.errorNumber));
  } else {
    const std::vector<std::wstring> texts = dialog.TextsShown();
    if (!texts.empty()) failure += L"\n" + texts.back();
  }
  Ask(firmware_text::kUpgradeTitle, failure, kStyleOk);
  return Outcome::Failed;
}
