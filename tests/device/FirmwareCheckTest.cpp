// The firmware versions: comparison, the catalog check of tasks 28..31 (on a catalog of its own
// and on the shipped one), and what a device read leads to on the simulated mouse.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "device/DeviceCatalog.h"
#include "device/FirmwareCheck.h"
#include "device/VersionCompare.h"
#include "tests/device/ProtocolFixture.h"

namespace device_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

// Each row compares a with b, and the result tells how b stands to a. "1.0.9" against "1.0.10" is
// newer because the parts are compared as numbers: 9 < 10. As text, "1.0.9" would sort after
// "1.0.10". "1.2" against "1.2.0" is kVersionPartsDiffer rather than equal, so the part counts
// must match. An empty string, a letter, an empty part, a sign or a leading space on either side
// gives kVersionUnknown.
TEST(CompareVersions, Table) {
  struct Case {
    const wchar_t* a;
    const wchar_t* b;
    int expected;
  };
  const Case cases[] = {
      {L"1.0.9", L"1.0.10", kVersionNewer},   // numbers, not text
      {L"1.0.10", L"1.0.9", kVersionOlder},
      {L"1.0.10", L"1.0.12", kVersionNewer},
      {L"1.0.12", L"1.0.12", kVersionEqual},
      {L"2.0.0", L"1.9.9", kVersionOlder},    // the first unequal part decides
      {L"1.02.3", L"1.2.3", kVersionEqual},   // leading zeros
      {L"1.2", L"1.2.0", kVersionPartsDiffer},
      {L"99999999999999999999.1", L"99999999999999999999.2", kVersionNewer},  // no overflow
      {L"", L"1.0.12", kVersionUnknown},      // nothing read
      {L"1.0.12", L"", kVersionUnknown},
      {L"1.0.1x", L"1.0.12", kVersionUnknown},
      {L"1.0.10", L"v1.0.12", kVersionUnknown},
      {L"1..0", L"1.0.12", kVersionUnknown},
      {L"1.0.", L"1.0.1", kVersionUnknown},
      {L" 1.0.9", L"1.0.10", kVersionUnknown},
      {L"-1.0.9", L"1.0.10", kVersionUnknown},
  };
  for (const Case& c : cases) {
    // The message names the failing pair in UTF-8, so a bad row can be found in the table.
    EXPECT_EQ(CompareVersions(c.a, c.b), c.expected) << "(" << plat::ToUtf8(c.a) << ", " << plat::ToUtf8(c.b) << ")";
  }
}

// A catalog of two models: the second ships no receiver firmware and a malformed mouse version.
class FirmwareCheckTest : public ::testing::Test {
 protected:
  // Model 101 ships mouse 1.0.12 on 1a2b:0101 and receiver 1.0.5 on 1a2b:0201. Model 102 ships the
  // unparsable "new" for its mouse and an empty version for its receiver. LoadCatalog must come
  // after the write, since it reads this file.
  void SetUp() override {
    folder.Write("config.xml",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config><device>\n"
                 "<mouse name=\"A\" device_type=\"101\" device_attr=\"a\" image=\"a.png\">\n"
                 "<mode value=\"0\" vid=\"1a2b\" pid=\"0101\" hid_interface=\"X\" fw_version=\"1.0.12\"/>\n"
                 "<mode value=\"1\" vid=\"1a2b\" pid=\"0201\" hid_interface=\"Y\" fw_version=\"1.0.5\"/>\n"
                 "</mouse>\n"
                 "<mouse name=\"B\" device_type=\"102\" device_attr=\"b\" image=\"b.png\">\n"
                 "<mode value=\"0\" vid=\"1a2b\" pid=\"0102\" hid_interface=\"Z\" fw_version=\"new\"/>\n"
                 "<mode value=\"1\" vid=\"1a2b\" pid=\"0202\" hid_interface=\"W\" fw_version=\"\"/>\n"
                 "</mouse>\n</device></config>\n");
    catalog.LoadCatalog();
  }

  testing_support::TempDir config;
  // Members are built in declaration order. XDG_CONFIG_HOME points at config's path before the
  // catalog exists, and folder exists before catalog is handed its path.
  testing_support::ScopedEnv configHome{"XDG_CONFIG_HOME", config.Path().string()};
  testing_support::TempDir folder;
  DeviceCatalog catalog{CatalogOutputs{}, folder.Folder(), folder.Folder()};
};

// Rows with post false leave code unchecked. Silent tasks report only through the remembered
// target state.
TEST_F(FirmwareCheckTest, ResultsOfEveryTask) {
  using T = DeviceTask;
  namespace r = firmware_result;
  constexpr int kMouse = firmware_target::kMouse, kReceiver = firmware_target::kReceiver;
  struct Case {
    T task;
    int devType;
    const wchar_t* device;
    bool post;
    int target;
    int code;
    int state;
    int pid;  // remembered for the flashing, 0 when not newer
  };
  // Take the first row: the device reads "1.0.10" and model 101 ships "1.0.12", so the result is
  // newer and is posted. The wired pid 0x0101 is kept for flashing. Model 102's mouse version
  // "new" yields kNotNewer as the posted code but kNoCheck as the state. The unknown model 999
  // silently leaves kNotNewer.
  const Case cases[] = {
      {T::CatalogCheckMouseFirmware, 101, L"1.0.10", true, kMouse, r::kCatalogNewer, FirmwareTarget::kNewer, 0x0101},
      {T::CatalogCheckMouseFirmwareSilent, 101, L"1.0.10", true, kMouse, r::kCatalogNewer, FirmwareTarget::kNewer, 0x0101},
      {T::CatalogCheckMouseFirmware, 101, L"1.0.12", true, kMouse, r::kNotNewer, FirmwareTarget::kNotNewer, 0},
      {T::CatalogCheckMouseFirmwareSilent, 101, L"1.0.12", false, kMouse, 0, FirmwareTarget::kNotNewer, 0},
      {T::CatalogCheckMouseFirmwareSilent, 101, L"1.1.0", false, kMouse, 0, FirmwareTarget::kNotNewer, 0},
      // The receiver is compared with the receiver's identity, the mouse with its own.
      {T::CatalogCheckReceiverFirmware, 101, L"1.0.3", true, kReceiver, r::kCatalogNewer, FirmwareTarget::kNewer, 0x0201},
      {T::CatalogCheckReceiverFirmwareSilent, 101, L"1.0.5", false, kReceiver, 0, FirmwareTarget::kNotNewer, 0},
      // Nothing was read (no receiver): asked for, the user hears so; silent, nothing at all.
      {T::CatalogCheckReceiverFirmware, 101, L"", true, kReceiver, r::kDeviceUnknown, FirmwareTarget::kNoCheck, 0},
      {T::CatalogCheckReceiverFirmwareSilent, 101, L"", false, kReceiver, 0, FirmwareTarget::kNoCheck, 0},
      {T::CatalogCheckMouseFirmwareSilent, 101, L"1.0.1x", false, kMouse, 0, FirmwareTarget::kNoCheck, 0},
      // The catalog ships nothing, or no version: never "newer".
      {T::CatalogCheckReceiverFirmware, 102, L"1.0.3", true, kReceiver, r::kNotNewer, FirmwareTarget::kNotNewer, 0},
      {T::CatalogCheckReceiverFirmwareSilent, 102, L"1.0.3", false, kReceiver, 0, FirmwareTarget::kNotNewer, 0},
      {T::CatalogCheckMouseFirmware, 102, L"1.0.3", true, kMouse, r::kNotNewer, FirmwareTarget::kNoCheck, 0},
      {T::CatalogCheckMouseFirmwareSilent, 999, L"1.0.3", false, kMouse, 0, FirmwareTarget::kNotNewer, 0},
  };
  for (const Case& c : cases) {
    // A fresh FirmwareCheck per row, so no target remembered by an earlier row leaks into this
    // one.
    FirmwareCheck check;
    const FirmwareCheck::Outcome outcome = check.Run(c.task, catalog, c.devType, c.device);
    const std::string what = std::to_string(TaskCode(c.task)) + " " + std::to_string(c.devType) + " " +
                             plat::ToUtf8(c.device);
    EXPECT_EQ(outcome.post, c.post) << what;
    EXPECT_EQ(outcome.target, c.target) << what;
    if (c.post) {
      EXPECT_EQ(outcome.code, c.code) << what;
    }
    const FirmwareTarget target = check.Target(c.target);
    EXPECT_EQ(target.state, c.state) << what;
    EXPECT_EQ(target.pid, c.pid) << what;
    // The vendor id travels with the pid: it is 0x1a2b exactly when a pid was remembered, and zero
    // otherwise.
    EXPECT_EQ(target.vid, c.pid == 0 ? 0 : 0x1a2b) << what;
  }
}

// A run that finds nothing newer clears the mouse slot's identity, so a later flash cannot use the
// stale target. Each run touches only its own target's slot.
TEST_F(FirmwareCheckTest, TheRememberedIdentityIsClearedByTheNextCheck) {
  FirmwareCheck check;
  check.Run(DeviceTask::CatalogCheckMouseFirmware, catalog, 101, L"1.0.10");
  EXPECT_EQ(check.Target(firmware_target::kMouse).version, L"1.0.12");
  check.Run(DeviceTask::CatalogCheckMouseFirmware, catalog, 101, L"1.0.12");
  EXPECT_EQ(check.Target(firmware_target::kMouse).vid, 0);
  EXPECT_EQ(check.Target(firmware_target::kReceiver).state, FirmwareTarget::kNoCheck);  // untouched
}

// This test depends on the shipped catalog in the program folder. There, model 101's wired mouse
// is 7a3c:1101 with firmware 1.0.12, so a device at 1.0.10 is offered it.
TEST(ShippedFirmware, TheSimulatedKestrelIsOfferedTheShippedVersion) {
  testing_support::TempDir config;
  testing_support::ScopedEnv configHome{"XDG_CONFIG_HOME", config.Path().string()};
  DeviceCatalog shipped(CatalogOutputs{}, plat::FromUtf8(ORVEK_PROGRAM_DIR), plat::FromUtf8(ORVEK_PROGRAM_DIR));
  shipped.LoadCatalog();
  FirmwareCheck check;
  const auto outcome = check.Run(DeviceTask::CatalogCheckMouseFirmware, shipped, 101, L"1.0.10");
  EXPECT_EQ(outcome.code, firmware_result::kCatalogNewer);
  const FirmwareTarget target = check.Target(firmware_target::kMouse);
  EXPECT_EQ(target.version, L"1.0.12");
  EXPECT_EQ(target.vid, 0x7a3c);
  EXPECT_EQ(target.pid, 0x1101);
}

// The tasks on the simulated mouse, as the worker runs them after a read.
class FirmwareCheckProtocolTest : public FirmwareCheckTest, public ProtocolFixture {
 protected:
  // The base SetUp loads the catalog before the protocol is given a pointer to it.
  void SetUp() override {
    FirmwareCheckTest::SetUp();
    protocol.SetCatalog(&catalog);
  }
  // The cap of 50 turns ends the loop even if tasks keep queueing more tasks, so a test cannot
  // hang here.
  void RunQueue() {
    for (int i = 0; i < 50 && !link.IsTaskQueueEmpty(); ++i) link.WorkerTurn();
  }
};

// The read takes "1.0.10" from the simulated mouse, and nothing is posted by it. Asked for
// afterwards, the mouse check finds 1.0.12 newer. The receiver check, with no receiver read,
// reports kDeviceUnknown. Results appear in the order the tasks were queued.
TEST_F(FirmwareCheckProtocolTest, AReadOfAWiredMouseWithoutReceiverPostsNothing) {
  PlugWiredMouse();
  link.QueueDeviceTask(DeviceTask::InitialRead);
  RunQueue();
  EXPECT_EQ(protocol.MouseFirmwareVersion(), L"1.0.10");
  EXPECT_THAT(view.LastShown().firmware_results, IsEmpty());  // silent: no receiver box

  link.QueueDeviceTask(DeviceTask::CatalogCheckMouseFirmware);
  link.QueueDeviceTask(DeviceTask::CatalogCheckReceiverFirmware);
  RunQueue();
  EXPECT_THAT(view.LastShown().firmware_results,
              ElementsAre(Pair(firmware_target::kMouse, firmware_result::kCatalogNewer),
                          Pair(firmware_target::kReceiver, firmware_result::kDeviceUnknown)));
}

// No mouse is plugged. Only the model is selected, so the mouse version is no read value. The
// silent check adds nothing, and the asked check posts one kDeviceUnknown.
TEST_F(FirmwareCheckProtocolTest, AMouseThatWasNeverReadIsNotCompared) {
  // The initial "1.0.10" of the window is no version read from a mouse.
  link.SelectDeviceType(kModel);
  link.QueueDeviceTask(DeviceTask::CatalogCheckMouseFirmwareSilent);
  link.QueueDeviceTask(DeviceTask::CatalogCheckMouseFirmware);
  RunQueue();
  EXPECT_THAT(view.LastShown().firmware_results,
              ElementsAre(Pair(firmware_target::kMouse, firmware_result::kDeviceUnknown)));
}

// With both update switches off, even an asked-for check posts no result after a read.
TEST_F(FirmwareCheckProtocolTest, TheFirmwareSwitchOffRunsNoCheck) {
  PlugWiredMouse();
  link.SetUpdateSwitches(false, false);
  link.QueueDeviceTask(DeviceTask::InitialRead);
  link.QueueDeviceTask(DeviceTask::CatalogCheckMouseFirmware);
  RunQueue();
  EXPECT_THAT(view.LastShown().firmware_results, IsEmpty());
}

// While busy, the unplug and plug tasks neither show the not-reachable page nor write to the
// mouse. Reports are cleared after the re-plug, so only writes made by the tasks are seen. Once
// busy is cleared, the same plug task reads the mouse again.
TEST_F(FirmwareCheckProtocolTest, TheDeviceLeavingTheBusWhileItIsFlashedIsNeitherRefreshedNorRead) {
  auto mouse = PlugWiredMouse();
  link.QueueDeviceTask(DeviceTask::InitialRead);
  RunQueue();
  const int notReachable = view.NotReachableShown();
  link.SetBusy(true);
  bus.Unplug(mouse);
  link.QueueDeviceTask(DeviceTask::AfterUnplug);
  bus.Plug(mouse);
  mouse->ClearWrittenReports();
  link.QueueDeviceTask(DeviceTask::AfterPlug);
  RunQueue();
  EXPECT_EQ(view.NotReachableShown(), notReachable);  // the page stays where it is
  EXPECT_TRUE(mouse->WrittenReports().empty());

  // The flashing reads it when it is done.
  link.SetBusy(false);
  link.QueueDeviceTask(DeviceTask::AfterPlug);
  RunQueue();
  EXPECT_TRUE(link.IsReachable());
  EXPECT_FALSE(mouse->WrittenReports().empty());
}

}  // namespace
}  // namespace device_test
