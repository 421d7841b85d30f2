// The main window on the headless backend with everything real behind it: the shipped catalog,
// language files and skins of the build tree, the simulated bus behind a device manager of its
// own, a settings store in a temporary folder and the application key under a temporary
// configuration folder.  The worker is not started: tests run its turns themselves, on a manual
// clock, so every wait of the protocol passes at once.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/DeviceMainDlg.h"
#include "device/DeviceManager.h"
#include "platform/os/AppRegistry.h"
#include "platform/os/Clock.h"
#include "platform/os/Folders.h"
#include "platform/os/Language.h"
#include "platform/os/TextConvert.h"
#include "platform/window/Backend.h"
#include "platform/window/DeviceNotification.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/MessageQueue.h"
#include "sim/SimDevice.h"
#include "sim/SimHidBackend.h"
#include "store/SettingsStore.h"
#include "tests/support/TempDir.h"

namespace app_test {

constexpr std::uint16_t kVid = 0x7A3C;
constexpr std::uint16_t kWiredPid101 = 0x1101;
constexpr std::uint16_t kWiredPid102 = 0x1102;
constexpr int kCommandInterface = 1;

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(plat::InitWindowBackend(plat::BackendKind::Headless, &error)) << error;
    plat::SetAppFolder(plat::FromUtf8(ORVEK_PROGRAM_DIR));
    plat::CurrentLanguage = plat::kLangEnglish;
    plat::ReadAppRegInt(L"LCID");  // creates the application key
    manager.SetBackend(&bus);
  }

  void TearDown() override {
    dialog.reset();
    manager.SetBackend(nullptr);
    plat::ShutdownWindowBackend();
    plat::SetAppFolder(L"");
  }

  // The window, created and initialised (catalog, start-up refresh, task 1 queued).
  DeviceMainDlg& Open(Tessel::CRect rect = Tessel::CRect(0, 0, 1280, 780)) {
    DeviceMainDlg::Parts parts;
    parts.manager = &manager;
    parts.store = &store;
    parts.settingsFolder = data.Folder();
    parts.programFolder = programFolder;
    parts.udevRuleFolders = udevRuleFolders;
    parts.startWorker = false;
    parts.softwareUpdate = softwareUpdate;
    parts.updateServer = updateServer;
    parts.useTrayIcon = false;
    parts.followDesktopFocus = false;
    hooks.endProcess = [this](int code) { exitCodes.push_back(code); };
    dialog = std::make_unique<DeviceMainDlg>(parts, hooks);
    dialog->Create(nullptr, L"ORVEK Driver", DeviceMainDlg::kWindowStyle, 0, rect);
    Pump();
    return *dialog;
  }

  int Pump() { return plat::GetHeadlessBackend()->PumpUntilIdle(); }
  plat::HWND Hwnd() const { return dialog->GetSafeHwnd(); }

  // Worker turns until the queue is empty, then what they carried to the UI thread.
  void RunTasks(int limit = 50) {
    for (int i = 0; i < limit && !dialog->QueuedTasks().empty(); ++i) dialog->Link().WorkerTurn();
    Pump();
  }

  std::shared_ptr<sim::SimDevice> Plug(std::uint16_t pid) {
    auto device = sim::SimDevice::WiredMouse(kVid, pid);
    bus.Plug(device);
    return device;
  }
  // The hot-plug message the window gets for the device's command interface.
  void Announce(const sim::SimDevice& device, plat::WPARAM event) {
    plat::PostDeviceInterfaceChange(Hwnd(), event, plat::GUID_DEVINTERFACE_HID,
                                    plat::FromUtf8(bus.InterfacePath(device, kCommandInterface)));
  }
  void PlugAndAnnounce(const std::shared_ptr<sim::SimDevice>& device) {
    bus.Plug(device);
    Announce(*device, plat::DBT_DEVICEARRIVAL);
    Pump();
  }
  void UnplugAndAnnounce(const std::shared_ptr<sim::SimDevice>& device) {
    const std::wstring path = plat::FromUtf8(bus.InterfacePath(*device, kCommandInterface));
    bus.Unplug(device);
    plat::PostDeviceInterfaceChange(Hwnd(), plat::DBT_DEVICEREMOVECOMPLETE, plat::GUID_DEVINTERFACE_HID, path);
    Pump();
  }

  plat::ManualClock clock;
  plat::ScopedClock scopedClock{clock};
  testing_support::TempDir config;
  testing_support::ScopedEnv configHome{"XDG_CONFIG_HOME", config.Path().string()};
  testing_support::TempDir data;
  sim::SimHidBackend bus;
  DeviceManager manager;
  SettingsStore store;
  DeviceMainDlg::Hooks hooks;
  std::wstring programFolder;  // empty: the build tree's
  std::optional<std::vector<std::string>> udevRuleFolders;  // unset: the system's
  bool softwareUpdate = false;  // the update server path, off as shipped
  std::wstring updateServer;
  std::vector<int> exitCodes;
  std::unique_ptr<DeviceMainDlg> dialog;
};

}  // namespace app_test
