// Firmware from the user's side, on the headless window with the simulated mouse: the check
// button, the offer, the upgrade dialog running the real flashing tool against the simulated
// bus, and the device page showing the version the mouse runs afterwards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "app/dialogs/FirmwareFlash.h"
#include "app/dialogs/FirmwareTexts.h"
#include "app/pages/DeviceSettingsPageIds.h"
#include "platform/os/Format.h"
#include "platform/os/Shell.h"
#include "sim/SimBridgeServer.h"
#include "tessel/core/MControlFont.h"
#include "tests/app/MainWindowFixture.h"

namespace app_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Passed as the second argument of OnMessage for every button press in these tests.
constexpr unsigned kClicked = 2;

class FirmwareFlowTest : public MainWindowTest {
 protected:
  std::wstring MouseVersionLabel() {
    // The result is empty when the control is missing or has no title, because dynamic_cast of a
    // null pointer stays null.
    auto* label = dynamic_cast<Tessel::MControlFont*>(dialog->Control(devset_id::kMouseVersion));
    return label == nullptr ? L"" : std::wstring(label->GetTitle());
  }
  void RecordBoxes() {
    // Tests call this before Open(). Each message box is logged as "title: text", and only style 4
    // is answered with `answer`; every other style gets 1. DecliningTheOfferFlashesNothing sets
    // answer to 2 and then sees only the offer box.
    hooks.messageBox = [this](plat::HWND, const std::wstring& title, const std::wstring& text, int style) {
      boxes.push_back(plat::ToUtf8(title) + ": " + plat::ToUtf8(text));
      return style == 4 ? answer : 1;
    };
    // Every flash appends its outcome, while shownProgress keeps only the progress list of the
    // latest flash.
    hooks.firmwareFlashed = [this](const std::vector<int>& progress, bool succeeded) {
      flashes.push_back(succeeded);
      shownProgress = progress;
    };
  }

  std::vector<std::string> boxes;
  int answer = 1;
  std::vector<bool> flashes;
  std::vector<int> shownProgress;
};

TEST_F(FirmwareFlowTest, CheckConsentFlashAndThePageShowsTheNewVersion) {
  auto mouse = Plug(kWiredPid101);
  // The bridge exposes the simulated bus at an address published through the environment variable,
  // so the separate flashing tool reaches the same simulated mouse.
  sim::SimBridgeServer bridge(bus);
  ASSERT_TRUE(bridge.Start());
  testing_support::ScopedEnv bridgeVariable(sim::kBridgeVariable, bridge.Address());
  RecordBoxes();
  DeviceMainDlg& dlg = Open();
  RunTasks();
  EXPECT_EQ(MouseVersionLabel(), L"Mouse firmware: 1.0.10");
  EXPECT_THAT(boxes, IsEmpty());  // the silent checks of the read: no receiver, no box

  dlg.OnMessage(devset_id::kMouseFirmwareButton, kClicked, 0, 0);
  // A single pass runs the whole chain: the check, its result, the offer answered with 1, and the
  // flash.
  RunTasks();  // the check, its result, the offer, the flash
  EXPECT_THAT(boxes, ElementsAre("Mouse firmware: New firmware available:v1.0.12, update now?",
                                 "Firmware upgrade: " + plat::ToUtf8(plat::LanText(firmware_text::kUpgradeStarts))));
  EXPECT_THAT(flashes, ElementsAre(true));
  EXPECT_EQ(dlg.OfferedMouseFirmware(), L"1.0.12");
  ASSERT_FALSE(shownProgress.empty());
  EXPECT_EQ(shownProgress.back(), 100);
  EXPECT_FALSE(dlg.Link().IsBusy());
  EXPECT_EQ(mouse->FlashCount(), 1);

  // The flash leaves a new read queued, and only after that read do the protocol and the label
  // show 1.0.12.
  RunTasks();  // the read after the flash
  EXPECT_EQ(dlg.Protocol().MouseFirmwareVersion(), L"1.0.12");
  EXPECT_EQ(MouseVersionLabel(), L"Mouse firmware: 1.0.12");

  // Checked again: the latest version.
  boxes.clear();
  dlg.OnMessage(devset_id::kMouseFirmwareButton, kClicked, 0, 0);
  RunTasks();
  EXPECT_THAT(boxes, ElementsAre("Mouse firmware: You already have the latest version."));
}

TEST_F(FirmwareFlowTest, WithoutAccessToADeviceTheToolAsksForAdministratorRightsAndSaysWhy) {
  auto mouse = Plug(kWiredPid101);
  auto locked = sim::SimDevice::WiredMouse(kVid, kWiredPid102);
  locked->SetAccessDenied(true);
  bus.Plug(locked);
  sim::SimBridgeServer bridge(bus);
  ASSERT_TRUE(bridge.Start());
  testing_support::ScopedEnv bridgeVariable(sim::kBridgeVariable, bridge.Address());
  // The elevation helper's stand-in starts the command it is given, as pkexec does once allowed.
  plat::SetElevationHelper(L"env");
  RecordBoxes();
  DeviceMainDlg& dlg = Open();
  RunTasks();
  // The read must have seen the locked device, so the tool has a reason to ask for elevation.
  ASSERT_FALSE(dlg.InaccessibleDevices().empty());
  dlg.OnMessage(devset_id::kMouseFirmwareButton, kClicked, 0, 0);
  RunTasks();
  plat::SetElevationHelper(L"");
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[1], "Firmware upgrade: " + plat::ToUtf8(plat::LanText(firmware_text::kNeedsAdministrator)));
  EXPECT_THAT(flashes, ElementsAre(true));
  EXPECT_EQ(mouse->FlashCount(), 1);
}

TEST_F(FirmwareFlowTest, DecliningTheOfferFlashesNothing) {
  auto mouse = Plug(kWiredPid101);
  RecordBoxes();
  answer = 2;
  DeviceMainDlg& dlg = Open();
  RunTasks();
  dlg.OnMessage(devset_id::kMouseFirmwareButton, kClicked, 0, 0);
  RunTasks();
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_THAT(flashes, IsEmpty());
  EXPECT_EQ(mouse->FlashCount(), 0);
}

TEST_F(FirmwareFlowTest, TheReceiverButtonWithoutReceiverSaysTheVersionIsUnknown) {
  Plug(kWiredPid101);
  RecordBoxes();
  DeviceMainDlg& dlg = Open();
  RunTasks();
  dlg.OnMessage(devset_id::kReceiverFirmwareButton, kClicked, 0, 0);
  RunTasks();
  EXPECT_THAT(boxes, ElementsAre("Receiver firmware: " + plat::ToUtf8(plat::LanText(firmware_text::kVersionUnknown))));
}

TEST_F(FirmwareFlowTest, AFlashThatFailsIsSaidAndTheMouseIsReadAgain) {
  auto mouse = Plug(kWiredPid101);
  sim::SimBridgeServer bridge(bus);
  ASSERT_TRUE(bridge.Start());
  testing_support::ScopedEnv bridgeVariable(sim::kBridgeVariable, bridge.Address());
  // The mouse drops off after the first chunk, so the flash fails mid-download. The expected boxes
  // are the offer, the start notice and the failure, and the queued AfterPlug task is the re-read
  // of the mouse.
  mouse->DropOffAfterFlashChunks(1);
  RecordBoxes();
  DeviceMainDlg& dlg = Open();
  RunTasks();
  dlg.OnMessage(devset_id::kMouseFirmwareButton, kClicked, 0, 0);
  RunTasks();
  EXPECT_THAT(flashes, ElementsAre(false));
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_THAT(boxes.back(), HasSubstr(plat::ToUtf8(plat::LanText(firmware_text::kUpgradeFailed))));
  EXPECT_THAT(boxes.back(), HasSubstr("lost during the download"));
  EXPECT_THAT(dlg.QueuedTasks(), ElementsAre(DeviceTask::AfterPlug));
  EXPECT_EQ(mouse->FlashCount(), 0);
}

// The flashing without its tool: the program folder has the firmware but no BurnTool/.
TEST_F(FirmwareFlowTest, AToolThatCannotStartIsReported) {
  testing_support::TempDir folder;
  // The file is named by the FirmwareFile pattern (vid_pid_version), so the firmware is found and
  // only starting the tool can fail.
  folder.Write("firmware/7a3c_1101_1.0.12.fwpkg", "any bytes");
  RecordBoxes();
  Open();
  FirmwareFlash::Context context;
  context.owner = Hwnd();
  context.messageBox = hooks.messageBox;
  context.programFolder = folder.Folder();
  context.flashed = hooks.firmwareFlashed;
  FirmwareTarget target;
  target.version = L"1.0.12";
  target.vid = 0x7a3c;
  target.pid = 0x1101;
  target.state = FirmwareTarget::kNewer;
  EXPECT_EQ(FirmwareFlash(context).Run(false, target), FirmwareFlash::Outcome::Failed);
  EXPECT_THAT(flashes, ElementsAre(false));
  ASSERT_EQ(boxes.size(), 3u);
  // The failure text ends with ENOENT printed as %ld, which is the error from the tool that could
  // not be started.
  EXPECT_THAT(boxes.back(), HasSubstr(plat::ToUtf8(plat::FormatW(
                                L"%s %ld", plat::LanText(firmware_text::kToolError).c_str(), static_cast<long>(ENOENT)))));
}

TEST_F(FirmwareFlowTest, AMissingFirmwareFileIsSaid) {
  testing_support::TempDir folder;  // a program folder without firmware/
  RecordBoxes();
  Open();
  FirmwareFlash::Context context;
  context.owner = Hwnd();
  context.messageBox = hooks.messageBox;
  context.programFolder = folder.Folder();
  FirmwareTarget target;
  target.version = L"1.0.12";
  target.vid = 0x7a3c;
  target.pid = 0x1101;
  target.state = FirmwareTarget::kNewer;
  // NoFile returns before any tool is run, leaving two boxes, the last of which names the missing
  // relative path.
  EXPECT_EQ(FirmwareFlash(context).Run(false, target), FirmwareFlash::Outcome::NoFile);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_THAT(boxes.back(), HasSubstr("firmware/7a3c_1101_1.0.12.fwpkg"));
  EXPECT_THAT(flashes, IsEmpty());
}

TEST(FirmwareFlashNames, FileNameAndCommandLine) {
  // The folder is joined directly with "firmware/", and the vid and pid are written as four
  // lowercase hex digits.
  EXPECT_EQ(FirmwareFlash::FirmwareFile(L"/opt/orvek/", 0x0A12, 0x0003, L"1.2.5"),
            L"/opt/orvek/firmware/0a12_0003_1.2.5.fwpkg");
  // With false, the pid and vid go out in minimal hex (0x3, 0xa12); with true, they are padded to
  // four digits. A path containing a space stays a single argument.
  EXPECT_THAT(FirmwareFlash::ToolArguments(false, 0x0A12, 0x0003, L"/f.fwpkg"),
              ElementsAre(L"-dfu", L"-pid:0x3", L"-vid:0xa12", L"-usagepage:0xffb1", L"-usage:0x01", L"-bin:/f.fwpkg"));
  EXPECT_THAT(FirmwareFlash::ToolArguments(true, 0x0A12, 0x0003, L"/a b.fwpkg"),
              ElementsAre(L"-dfu", L"-pid:0x0003", L"-vid:0x0a12", L"-usagepage:0xffb1", L"-usage:0x01",
                          L"-bin:/a b.fwpkg"));
}

}  // namespace
}  // namespace app_test
