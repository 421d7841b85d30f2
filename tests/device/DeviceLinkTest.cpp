// The main window's device state: the device refresh, the unreachable mouse, and worker turns
// run one at a time on the test thread.
#include <gtest/gtest.h>

#include <algorithm>

#include "device/DeviceLink.h"
#include "platform/os/AppRegistry.h"
#include "platform/os/Clock.h"
#include "sim/SimHidBackend.h"
#include "tests/device/DeviceTestIds.h"
#include "tests/device/RecordingDeviceView.h"
#include "tests/support/TempDir.h"

namespace {

using namespace device_test;
using sim::MouseLink;
using sim::SimDevice;

// Hands every task it is given to `codes`, in call order. When built with a link, it also copies
// the link's queue at the moment each task runs, so a test can see whether the running task is
// still queued.
class RecordingRunner : public DeviceTaskRunner {
 public:
  // Without a link, `queuedWhileRunning` stays empty and only `codes` and `notifications` fill.
  explicit RecordingRunner(DeviceLink* link = nullptr) : m_link(link) {}
  void RunDeviceTask(DeviceTask task) override {
    codes.push_back(task);
    // The copy is taken inside the task. The worker test expects the running task still at the
    // head here, which shows it is removed only after it returns.
    if (m_link != nullptr) queuedWhileRunning.push_back(m_link->QueuedTasks());
  }
  void HandleNotification(const unsigned char* report, int devType) override {
    // Copies exactly kReportLength bytes from `report`, so the caller's buffer must hold at least
    // that many.
    notifications.emplace_back(std::vector<unsigned char>(report, report + kReportLength), devType);
  }

  std::vector<DeviceTask> codes;
  std::vector<std::vector<DeviceTask>> queuedWhileRunning;
  std::vector<std::pair<std::vector<unsigned char>, int>> notifications;

 private:
  DeviceLink* m_link;
};

// Each test gets its own config directory through XDG_CONFIG_HOME, so a stored DeviceType never
// carries over between tests. It also gets a manual clock and a simulated HID bus. `link` is built
// from `view` and `manager`, so it is declared after both.
class DeviceLinkTest : public ::testing::Test {
 protected:
  DeviceLinkTest() {
    // The manager talks to the simulated bus only through this backend. The destructor clears it
    // before the members go, and installing a backend closes the devices opened through the old
    // one.
    manager.SetBackend(&bus);
    RegisterModels(manager);
    // Both models are listed in the view so a refresh can report a state for each, even for a
    // model with nothing plugged.
    view.AddDevice(kModel);
    view.AddDevice(kModel2);
  }
  ~DeviceLinkTest() override { manager.SetBackend(nullptr); }

  std::shared_ptr<SimDevice> Plug(std::shared_ptr<SimDevice> device) {
    bus.Plug(device);
    return device;
  }
  // A missing value turns into "(none)", so a test that expects a stored number fails with a
  // readable string.
  std::wstring StoredDeviceType() {
    auto value = plat::AppRegistryKey().QueryString(L"DeviceType");
    return value ? *value : L"(none)";
  }

  testing_support::TempDir config;
  // Reads `config`'s path, so it must be declared after `config`.
  testing_support::ScopedEnv configHome{"XDG_CONFIG_HOME", config.Path().string()};
  plat::ManualClock clock;
  // Timed waits of the device side advance this clock instead of sleeping, so refreshes with
  // silent devices finish at once.
  plat::ScopedClock scoped{clock};
  sim::SimHidBackend bus;
  DeviceManager manager;
  RecordingDeviceView view;
  DeviceLink link{view, manager};
};

TEST_F(DeviceLinkTest, RefreshComputesPresenceReachabilityAndTheConnectionView) {
  struct Case {
    const char* name;
    bool wired;
    bool receiver;
    MouseLink mouse;
    bool present;
    bool reachable;
    ConnectionView view;
    int mode;
  };
  const Case cases[] = {
      {"nothing plugged", false, false, MouseLink::Linked, false, false, ConnectionView::NoDevice, -1},
      {"receiver, mouse off", false, true, MouseLink::Off, true, false, ConnectionView::NotConnected, -1},
      {"wired", true, false, MouseLink::Linked, true, true, ConnectionView::Wired, 0},
      {"receiver, mouse linked", false, true, MouseLink::Linked, true, true, ConnectionView::Wireless, 1},
      {"wired and receiver", true, true, MouseLink::Linked, true, true, ConnectionView::Wired, 0},
  };
  // The same link and manager serve every case. Each case therefore also checks that a refresh
  // fully replaces the result of the previous one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case with an empty bus; the receiver, if any, is plugged before the wired mouse.
    bus.UnplugAll();
    if (c.receiver) Plug(SimDevice::Receiver(kVid, kReceiverPid, c.mouse));
    if (c.wired) Plug(SimDevice::WiredMouse(kVid, kWiredPid));

    // The refresh returns 1 even when nothing is plugged; only a busy link returns 0.
    EXPECT_EQ(link.SetDeviceState(), 1);
    EXPECT_EQ(link.IsPresent(), c.present);
    EXPECT_EQ(link.IsReachable(), c.reachable);
    EXPECT_EQ(view.LastConnectionView(), c.view);
    // The mode is -1 when nothing is reachable, 0 for wired and 1 for the receiver. With both
    // plugged the wired mouse wins, so the last case gives Wired and 0.
    EXPECT_EQ(manager.GetCurrentDevMode(), c.mode);
    // The manager counts as opened after any enumeration, even one that found nothing.
    EXPECT_TRUE(manager.IsOpened());
  }
  // Pins the text ids of the three views that have a connection state; NoDevice is not checked
  // here.
  EXPECT_EQ(ConnectionViewText(ConnectionView::NotConnected), 50);
  EXPECT_EQ(ConnectionViewText(ConnectionView::Wired), 51);
  EXPECT_EQ(ConnectionViewText(ConnectionView::Wireless), 52);
}

TEST_F(DeviceLinkTest, ReceiverWithItsMouseOffLeavesTheModelListedButOffline) {
  Plug(SimDevice::Receiver(kVid, kReceiverPid, MouseLink::Off));
  link.SetDeviceState();
  // A receiver whose mouse is off gives a record with device type 0, so no model matches it and
  // kModel keeps state 0.
  EXPECT_EQ(view.Find(kModel).state, 0);
  EXPECT_EQ(link.GetDeviceType(), kModel);  // the list's first model, nothing being online
  EXPECT_EQ(view.LastConnectionView(), ConnectionView::NotConnected);
  int vid = 0, pid = 0;
  // No receiver record belongs to the selected model, so the lookup for mode 1 fails.
  EXPECT_EQ(manager.GetDeviceIds(1, vid, pid), -1);
}

// Battery, charging and release number are set on the simulated receiver and must come through the
// manager's record into the view's entry for its model.
TEST_F(DeviceLinkTest, RefreshFillsTheDeviceListFromTheOpenDevices) {
  auto receiver = Plug(SimDevice::Receiver(kVid, kReceiverPid2, MouseLink::Linked));
  sim::SimDeviceState state = receiver->State();
  state.battery = 64;
  state.charging = 1;
  receiver->SetState(state);
  receiver->SetReleaseNumber(0x0105);
  link.SetDeviceState();

  RecordingDeviceView::Entry entry = view.Find(kModel2);
  // kReceiverPid2 is registered as kModel2, so that model's entry is the one filled, with mode 1
  // for a receiver.
  EXPECT_EQ(entry.state, kLinkReachable);
  EXPECT_EQ(entry.mode, 1);
  EXPECT_EQ(entry.battery, 64);
  EXPECT_EQ(entry.charging, 1);
  EXPECT_EQ(entry.version, 0x0105);
  // The other model has nothing plugged and stays at 0.
  EXPECT_EQ(view.Find(kModel).state, 0);
}

// The stored value "101" is kModel, but only kModel2 is plugged, through kWiredPid2.
TEST_F(DeviceLinkTest, StoredTypeOfAnAbsentModelIsReplacedAndWrittenBack) {
  plat::AppRegistryKey().Create();
  plat::WriteAppRegInt(L"DeviceType", kModel);
  Plug(SimDevice::WiredMouse(kVid, kWiredPid2));

  // Without writing back first.
  link.SetCurDeviceType();
  // SetCurDeviceType alone moves the link and the manager to the present model, but stores nothing
  // and closes no windows.
  EXPECT_EQ(link.GetDeviceType(), kModel2);
  EXPECT_EQ(manager.GetSelectedType(), kModel2);
  EXPECT_EQ(StoredDeviceType(), L"101");
  EXPECT_EQ(view.AuxiliaryCloses(), 0);

  // The full refresh writes the new type ("102") back and closes the auxiliary windows once.
  EXPECT_EQ(link.SetDeviceState(), 1);
  EXPECT_EQ(link.GetDeviceType(), kModel2);
  EXPECT_EQ(StoredDeviceType(), L"102");
  EXPECT_EQ(view.AuxiliaryCloses(), 1);
  EXPECT_TRUE(link.IsReachable());
}

// Both models are present, so the stored kModel2 is kept even though kModel comes first in the
// list.
TEST_F(DeviceLinkTest, StoredTypeOfAPresentModelIsKept) {
  plat::AppRegistryKey().Create();
  plat::WriteAppRegInt(L"DeviceType", kModel2);
  Plug(SimDevice::WiredMouse(kVid, kWiredPid));
  Plug(SimDevice::WiredMouse(kVid, kWiredPid2));
  link.SetDeviceState();
  EXPECT_EQ(link.GetDeviceType(), kModel2);
  EXPECT_EQ(StoredDeviceType(), L"102");
}

// While busy, the refresh returns 0 before touching the bus: nothing is opened and the view gets
// no calls.
TEST_F(DeviceLinkTest, BusyLinkSkipsTheRefresh) {
  auto mouse = Plug(SimDevice::WiredMouse(kVid, kWiredPid));
  link.SetBusy(true);
  EXPECT_EQ(link.SetDeviceState(), 0);
  // Interface 1 holds the command node, so its open count shows whether enumeration ran.
  EXPECT_EQ(mouse->TotalOpens(1), 0);
  EXPECT_TRUE(view.Calls().empty());
  link.SetBusy(false);
  EXPECT_EQ(link.SetDeviceState(), 1);
  EXPECT_EQ(mouse->TotalOpens(1), 1);
}

TEST_F(DeviceLinkTest, RefreshTellsTheViewAboutNodesItMayNotOpen) {
  auto mouse = Plug(SimDevice::WiredMouse(kVid, kWiredPid));
  mouse->SetAccessDenied(true);
  link.SetDeviceState();
  // The refused node is reported by its path, and the view falls back to NoDevice because nothing
  // opened.
  EXPECT_EQ(view.Inaccessible(), std::vector<std::string>{bus.CommandNodePath(*mouse)});
  EXPECT_EQ(view.LastConnectionView(), ConnectionView::NoDevice);
  mouse->SetAccessDenied(false);
  link.SetDeviceState();
  // The list is rebuilt on each refresh, so a node that opens drops out of it.
  EXPECT_TRUE(view.Inaccessible().empty());
}

TEST_F(DeviceLinkTest, UnreachableMouseGoesBackToTheHomePageAndPollsTheLinkState) {
  auto receiver = Plug(SimDevice::Receiver(kVid, kReceiverPid, MouseLink::Linked));
  link.SetDeviceState();
  ASSERT_TRUE(link.IsReachable());
  receiver->SetMouseLink(MouseLink::Off);  // a link-state report waits in the receiver

  link.OnMouseNotReachable(2);

  EXPECT_FALSE(link.IsReachable());
  EXPECT_EQ(view.LastConnectionView(), ConnectionView::NotConnected);
  EXPECT_EQ(view.NotReachableShown(), 1);
  // The view's last device-state call carries the current model followed by 2 and 2.
  EXPECT_EQ(view.LastDeviceStateCall(), (std::vector<int>{kModel, 2, 2}));
  // The link reads the receiver's waiting link-state report itself. That is what clears the
  // pending report and drops the mode to -1.
  EXPECT_EQ(receiver->PendingInputReports(), 0u);
  EXPECT_EQ(manager.GetCurrentDevMode(), -1);
  std::vector<std::string> calls = view.Calls();
  // Closing the auxiliary windows is the last thing the view is asked to do.
  EXPECT_EQ(calls.back(), "CloseAuxiliaryWindows");
}

TEST_F(DeviceLinkTest, TasksQueuedWhileThePairingDialogIsOpenWaitAndRunInOrderAfterIt) {
  RecordingRunner runner;
  link.SetTaskRunner(&runner);
  link.QueueDeviceTask(DeviceTask::WriteDpi);  // a change made just before pairing
  link.SetPairingOpen(true);
  link.QueueDeviceTask(DeviceTask::WriteKeys);
  // With pairing open a turn still reports true, but it runs nothing and removes nothing.
  EXPECT_TRUE(link.WorkerTurn());  // nothing runs, nothing is lost
  EXPECT_TRUE(link.WorkerTurn());
  EXPECT_TRUE(runner.codes.empty());
  // Both tasks stay queued in the order given, including the one queued before pairing started.
  EXPECT_EQ(link.QueuedTasks(), (std::vector<DeviceTask>{DeviceTask::WriteDpi, DeviceTask::WriteKeys}));

  link.SetPairingOpen(false);
  link.QueueDeviceTask(DeviceTask::AfterPlug);  // the refresh that follows pairing
  // One task per turn, so three turns drain the three tasks in queue order.
  for (int i = 0; i < 3; ++i) link.WorkerTurn();
  EXPECT_EQ(runner.codes,
            (std::vector<DeviceTask>{DeviceTask::WriteDpi, DeviceTask::WriteKeys, DeviceTask::AfterPlug}));
}

TEST_F(DeviceLinkTest, WorkerRunsOneTaskPerTurnInQueueOrderAndRemovesItAfterwards) {
  RecordingRunner runner(&link);
  link.SetTaskRunner(&runner);
  for (DeviceTask task : {DeviceTask::WriteDpi, DeviceTask::WriteReportRate, DeviceTask::WriteKeys}) link.QueueDeviceTask(task);
  // Queueing only if idle is refused while any task waits, and it returns false.
  EXPECT_FALSE(link.QueueDeviceTaskIfIdle(DeviceTask::CatalogCheckMouseFirmware));

  link.WorkerTurn();
  EXPECT_EQ(runner.codes, std::vector<DeviceTask>{DeviceTask::WriteDpi});
  ASSERT_EQ(runner.queuedWhileRunning.size(), 1u);
  // WriteDpi is still at the head while it runs; the link removes a task only after the runner
  // returns.
  EXPECT_EQ(runner.queuedWhileRunning[0], (std::vector<DeviceTask>{DeviceTask::WriteDpi, DeviceTask::WriteReportRate, DeviceTask::WriteKeys}));
  link.WorkerTurn();
  link.WorkerTurn();
  EXPECT_EQ(runner.codes, (std::vector<DeviceTask>{DeviceTask::WriteDpi, DeviceTask::WriteReportRate, DeviceTask::WriteKeys}));
  EXPECT_TRUE(link.IsTaskQueueEmpty());
  // The queue is empty, so the first idle-only task is taken. The second is refused because the
  // first is now waiting.
  EXPECT_TRUE(link.QueueDeviceTaskIfIdle(DeviceTask::CatalogCheckMouseFirmware));
  EXPECT_FALSE(link.QueueDeviceTaskIfIdle(DeviceTask::CatalogCheckReceiverFirmware));
}

TEST_F(DeviceLinkTest, UpdateSwitchesDecideWhichCodesRun) {
  RecordingRunner runner;
  link.SetTaskRunner(&runner);
  const std::vector<DeviceTask> all = {DeviceTask::ServerCheckSoftware, DeviceTask::ServerCheckReceiverFirmwareSilent,
                                       DeviceTask::CatalogCheckMouseFirmware, DeviceTask::CatalogCheckReceiverFirmwareSilent,
                                       DeviceTask::DownloadSoftware, DeviceTask::DownloadReceiverFirmware,
                                       DeviceTask::AfterModelSwitch};
  for (DeviceTask task : all) link.QueueDeviceTask(task);
  for (std::size_t i = 0; i < all.size(); ++i) link.WorkerTurn();
  // Tasks blocked by the update switches leave the queue without reaching the runner. That is why
  // seven turns always empty it. AfterModelSwitch runs under either setting.
  EXPECT_EQ(runner.codes, (std::vector<DeviceTask>{DeviceTask::CatalogCheckMouseFirmware, DeviceTask::CatalogCheckReceiverFirmwareSilent, DeviceTask::AfterModelSwitch}));  // as shipped: firmware on, software off
  EXPECT_TRUE(link.IsTaskQueueEmpty());

  runner.codes.clear();
  // With these switches the opposite set runs: the server checks and downloads go through and the
  // catalog checks are dropped.
  link.SetUpdateSwitches(false, true);
  for (DeviceTask task : all) link.QueueDeviceTask(task);
  for (std::size_t i = 0; i < all.size(); ++i) link.WorkerTurn();
  EXPECT_EQ(runner.codes, (std::vector<DeviceTask>{DeviceTask::ServerCheckSoftware, DeviceTask::ServerCheckReceiverFirmwareSilent, DeviceTask::DownloadSoftware, DeviceTask::DownloadReceiverFirmware, DeviceTask::AfterModelSwitch}));
}

TEST_F(DeviceLinkTest, IdleWorkerPollsOnlyWithADevicePresentAndHandsOnEveryReport) {
  RecordingRunner runner;
  link.SetTaskRunner(&runner);
  auto mouse = Plug(SimDevice::WiredMouse(kVid, kWiredPid));
  mouse->PressDpiButton();
  // The link has not refreshed yet, so it counts no device as present and the idle turn does not
  // read the bus. The report stays in the mouse.
  link.WorkerTurn();  // nothing present yet: no poll
  EXPECT_TRUE(runner.notifications.empty());
  EXPECT_EQ(mouse->PendingInputReports(), 1u);

  link.SetDeviceState();
  link.WorkerTurn();
  ASSERT_EQ(runner.notifications.size(), 1u);
  // The bytes are the ones the DPI button press produced, handed on with the wired mouse's model.
  EXPECT_EQ(runner.notifications[0].first[1], 0xFA);
  EXPECT_EQ(runner.notifications[0].first[5], 2);
  EXPECT_EQ(runner.notifications[0].second, kModel);

  // A turn that runs a task polls only when the queue is empty afterwards.
  mouse->SetBattery(50, 0);
  // Two tasks make the first turn leave one queued, so that turn does not poll. The second turn
  // empties the queue and then polls, picking up the battery report.
  link.QueueDeviceTask(DeviceTask::Lighting);
  link.QueueDeviceTask(DeviceTask::Lighting);
  link.WorkerTurn();
  EXPECT_EQ(runner.notifications.size(), 1u);
  link.WorkerTurn();
  EXPECT_EQ(runner.notifications.size(), 2u);

  // While the pairing dialog is open its worker reads the reports.
  mouse->PressDpiButton();
  // With pairing open the link's turn leaves the new report unread.
  link.SetPairingOpen(true);
  link.WorkerTurn();
  EXPECT_EQ(mouse->PendingInputReports(), 1u);
}

TEST_F(DeviceLinkTest, SelectingAModelMovesTheCommandChannel) {
  auto first = Plug(SimDevice::WiredMouse(kVid, kWiredPid));
  auto second = Plug(SimDevice::WiredMouse(kVid, kWiredPid2));
  link.SetDeviceState();
  ASSERT_EQ(link.GetDeviceType(), kModel);
  // This first command goes to kModel's mouse, the one selected after the refresh.
  unsigned char report[kReportLength] = {0x06, 0x05};
  ASSERT_TRUE(manager.SendCommand(report, true));
  // Only writes made after the switch are counted on the second mouse.
  second->ClearWrittenReports();

  // Selecting kModel2 moves the manager's command channel, so the same command now lands exactly
  // once on the second mouse.
  link.SelectDeviceType(kModel2);
  EXPECT_EQ(manager.GetSelectedType(), kModel2);
  unsigned char again[kReportLength] = {0x06, 0x05};
  ASSERT_TRUE(manager.SendCommand(again, true));
  EXPECT_EQ(second->WrittenReports().size(), 1u);
}

}  // namespace
