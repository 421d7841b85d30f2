#include "app/dialogs/FirmwareFlash.h"

#include <cwchar>
#include <filesystem>

#include "app/dialogs/FirmwareTexts.h"
#include "app/dialogs/UpgradeDlg.h"
#include "device/FirmwarePackage.h"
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

  return Flash(ToolPath(m_context.programFolder), ToolArguments(receiver, target.vid, target.pid, file));
}

FirmwareFlash::Outcome FirmwareFlash::Flash(std::wstring program, std::vector<std::wstring> arguments) {
  // Administrator rights only when this user may not open the devices.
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

std::wstring FirmwareFlash::RecoveryProductId(int devType, bool receiver) {
  // As the devices show it in their recovery state (the digits' case as they are written).
  static const wchar_t* const kMouse[] = {L"6d25", L"6d26", L"6d2E", L"6d2D", L"6d32", L"6d31", L"6d30", L"6d2F"};
  static const wchar_t* const kReceiver[] = {L"6425", L"6426", L"642E", L"642D", L"6432", L"6431", L"6430", L"642F"};
  if (devType < 101 || devType > 108) return {};
  return (receiver ? kReceiver : kMouse)[devType - 101];
}

FirmwareFlash::Outcome FirmwareFlash::RunPackage(bool receiver, int devType, const std::wstring& packagePath) {
  const int title = receiver ? firmware_text::kReceiverTitle : firmware_text::kMouseTitle;
  // Checked again right before flashing: the file sat in a folder since it was downloaded.
  FirmwarePackage package;
  std::string error;
  if (packagePath.empty() || !FirmwarePackage::Read(plat::ToUtf8(packagePath), package, error) ||
      package.receiver != receiver) {
    Ask(title, plat::LanText(firmware_text::kPackageBroken), kStyleOk);
    return Outcome::NoFile;
  }
  if (!receiver && m_context.manager != nullptr && m_context.manager->GetCurrentDevMode() == 1) {
    Ask(firmware_text::kMouseTitle, plat::LanText(firmware_text::kConnectByCable), kStyleOk);
    return Outcome::NeedsCable;
  }
  // A device that waits in its recovery state takes the package under the recovery identity;
  // otherwise the device itself is flashed by the identity the package names.
  const std::wstring recovery = RecoveryProductId(devType, receiver);
  std::vector<std::wstring> arguments;
  if (!recovery.empty() && m_context.manager != nullptr &&
      m_context.manager->IsRecoveryDevicePresent(static_cast<int>(std::wcstol(recovery.c_str(), nullptr, 16)))) {
    arguments = {L"-dfu", L"-pid:0x" + recovery, L"-vid:0x7768", L"-usagepage:0xffb1", L"-usage:0x01",
                 L"-bin:" + packagePath};
  } else {
    arguments = ToolArguments(receiver, package.vid, package.pid, packagePath);
  }
  return Flash(ToolPath(m_context.programFolder), std::move(arguments));
}
