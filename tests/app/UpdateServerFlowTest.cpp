// The update server path from the user's side, switched on, on the headless window with the
// simulated mouse and a local HTTP server: the check button asks the server, the offer, the
// download dialog with its progress, the flash of the downloaded package by the real flashing
// tool; a damaged package, a silent offer made once, a newer program version.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "app/dialogs/FirmwareTexts.h"
#include "app/pages/DeviceSettingsPageIds.h"
#include "platform/os/Format.h"
#include "sim/SimBridgeServer.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestZip.h"

namespace app_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr unsigned kClicked = 2;
constexpr char kFirmwareFolder[] = "/firmware-upgrade/orvek/kestrel/release/";
constexpr char kSoftwareVersion[] = "/software-upgrade/ORVEK/release/version";

std::string Text(int id) {
  return plat::ToUtf8(plat::LanText(id));
}

class UpdateServerFlowTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_TRUE(http.Start());
    softwareUpdate = true;
    updateServer = plat::FromUtf8(http.Address());
    hooks.messageBox = [this](plat::HWND, const std::wstring& title, const std::wstring& text, int style) {
      boxes.push_back(plat::ToUtf8(title) + ": " + plat::ToUtf8(text));
      return style == 4 ? answer : 1;
    };
    hooks.packageDownloaded = [this](const std::vector<int>& progress, bool ready) {
      downloads.push_back(ready);
      shownProgress = progress;
    };
    hooks.firmwareFlashed = [this](const std::vector<int>&, bool succeeded) { flashes.push_back(succeeded); };
    hooks.shellOpen = [this](const std::wstring& file, const std::wstring&) {
      opened.push_back(plat::ToUtf8(file));
      return true;
    };
  }
  void TearDown() override {
    if (dialog) dialog->Link().StopWorker();
    MainWindowTest::TearDown();
  }
  // With the device worker on its own thread: the window's messages are handled until done()
  // (a real transfer on a real socket takes real time; a few seconds at most).
  bool PumpUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
      Pump();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  void ServeMouseVersion(const std::string& version) {
    http.Set(std::string(kFirmwareFolder) + "mouse_version", {200, version});
  }
  void ServeZip(const std::string& zip) { http.Set(std::string(kFirmwareFolder) + "mouse_1.0.12_fota.zip", {200, zip}); }
  static std::string Package() {
    return testing_support::ReadFileBytes(std::string(ORVEK_SOURCE_DIR) + "data/firmware/7a3c_1101_1.0.12.fwpkg");
  }

  testing_support::LocalHttpServer http;
  std::vector<std::string> boxes;
  std::vector<bool> downloads;
  std::vector<int> shownProgress;
  std::vector<bool> flashes;
  std::vector<std::string> opened;
  int answer = 1;
};

TEST_F(UpdateServerFlowTest, CheckOfferDownloadAndFlashTheDownloadedPackage) {
  auto mouse = Plug(kWiredPid101);
  sim::SimBridgeServer bridge(bus);
  ASSERT_TRUE(bridge.Start());
  testing_support::ScopedEnv bridgeVariable(sim::kBridgeVariable, bridge.Address());
  DeviceMainDlg& dlg = Open();
  RunTasks();  // the read; the server has no version files yet: the silent checks say nothing
  EXPECT_THAT(boxes, IsEmpty());

  ServeMouseVersion("1.0.12\n");
  ServeZip(testing_support::MakeZip({{"mouse_1.0.12_fota.fwpkg", Package()}}));
  ASSERT_TRUE(dlg.Link().StartWorker());
  dlg.OnMessage(devset_id::kMouseFirmwareButton, kClicked, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return !flashes.empty(); }));
  dlg.Link().StopWorker();

  EXPECT_EQ(boxes.front(), "Mouse firmware: New firmware available:v1.0.12, update now?");
  EXPECT_THAT(downloads, ElementsAre(true));
  ASSERT_FALSE(shownProgress.empty());  // the progress reached the download dialog
  EXPECT_EQ(shownProgress.back(), 100);
  EXPECT_TRUE(std::is_sorted(shownProgress.begin(), shownProgress.end()));
  EXPECT_THAT(flashes, ElementsAre(true));
  EXPECT_EQ(mouse->FlashCount(), 1);
  RunTasks();  // the read after the flash
  EXPECT_EQ(dlg.Protocol().MouseFirmwareVersion(), L"1.0.12");
}

TEST_F(UpdateServerFlowTest, APackageThatLeavesItsFolderIsNeitherUnpackedNorFlashed) {
  auto mouse = Plug(kWiredPid101);
  DeviceMainDlg& dlg = Open();
  RunTasks();
  ServeMouseVersion("1.0.12");
  ServeZip(testing_support::MakeZip({{"mouse_1.0.12_fota.fwpkg", Package()}, {"../../escaped", "x"}}));
  ASSERT_TRUE(dlg.Link().StartWorker());
  dlg.OnMessage(devset_id::kMouseFirmwareButton, kClicked, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return boxes.size() >= 2; }));
  dlg.Link().StopWorker();
  EXPECT_THAT(downloads, ElementsAre(false));
  EXPECT_EQ(boxes[1], "Mouse firmware: " + Text(firmware_text::kPackageBroken));
  EXPECT_THAT(flashes, IsEmpty());
  EXPECT_EQ(mouse->FlashCount(), 0);
}

TEST_F(UpdateServerFlowTest, TheSilentCheckOffersOnceAndAFailedCheckIsSaid) {
  Plug(kWiredPid101);
  ServeMouseVersion("1.0.12");
  answer = 2;  // declined
  DeviceMainDlg& dlg = Open();
  RunTasks();
  // (A read of a wired mouse checks the receiver silently; the mouse's silent check is queued
  // here as a read through its receiver queues it.)
  dlg.QueueDeviceTask(DeviceTask::ServerCheckMouseFirmwareSilent);
  RunTasks();
  EXPECT_THAT(boxes, ElementsAre("Mouse firmware: New firmware available:v1.0.12, update now?"));
  dlg.QueueDeviceTask(DeviceTask::ServerCheckMouseFirmwareSilent);
  RunTasks();
  EXPECT_EQ(boxes.size(), 1u);

  http.Set(std::string(kFirmwareFolder) + "mouse_version", {404, ""});
  dlg.OnMessage(devset_id::kMouseFirmwareButton, kClicked, 0, 0);
  RunTasks();
  EXPECT_EQ(boxes.back(), "Mouse firmware: " + Text(firmware_text::kServerNoVersion));
  EXPECT_THAT(downloads, IsEmpty());
}

TEST_F(UpdateServerFlowTest, ANewerProgramVersionOpensItsDownloadPage) {
  Plug(kWiredPid101);
  http.Set(kSoftwareVersion, {200, "9.0.0"});
  Open();
  RunTasks();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], plat::ToUtf8(plat::FormatW(L"%s: ", plat::LanText(firmware_text::kSoftwareTitle).c_str())) +
                          plat::ToUtf8(plat::FormatW(plat::LanText(firmware_text::kSoftwareNewer).c_str(), L"9.0.0")));
  EXPECT_THAT(opened, ElementsAre("https://www.orvek.example/downloads/"));
}

TEST_F(UpdateServerFlowTest, SwitchedOffTheServerIsNeverAsked) {
  softwareUpdate = false;
  Plug(kWiredPid101);
  ServeMouseVersion("1.0.12");
  http.Set(kSoftwareVersion, {200, "9.0.0"});
  DeviceMainDlg& dlg = Open();
  RunTasks();
  dlg.OnMessage(devset_id::kMouseFirmwareButton, kClicked, 0, 0);
  RunTasks();
  EXPECT_THAT(http.Requests(), IsEmpty());
  EXPECT_EQ(dlg.Server(), nullptr);
}

}  // namespace
}  // namespace app_test
