// The device manager against the simulated mice: which nodes it opens, what it learns from the
// status reply, where commands go, how replies, notifications and vanished devices are handled.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>

#include "device/DeviceManager.h"
#include "platform/os/Clock.h"
#include "sim/SimHidBackend.h"
#include "tests/device/DeviceTestIds.h"

namespace {

using namespace device_test;
using namespace std::chrono_literals;
using sim::MouseLink;
using sim::SimDevice;

using Report = std::array<unsigned char, kReportLength>;

// Builds a report with 0x06 in byte 0, `code` in byte 1 and zeros elsewhere. This is the same
// layout as the state requests a silent device receives during enumeration.
Report Command(unsigned char code) {
  Report r{};
  r[0] = 0x06;
  r[1] = code;
  return r;
}

// There is no config directory here: the manager stores nothing. The manual clock lets tests
// measure the exact total of the manager's read and pause waits without sleeping.
class DeviceManagerTest : public ::testing::Test {
 protected:
  DeviceManagerTest() {
    manager.SetBackend(&bus);
    RegisterModels(manager);
  }
  ~DeviceManagerTest() override { manager.SetBackend(nullptr); }

  std::shared_ptr<SimDevice> PlugWired(std::uint16_t pid = kWiredPid) {
    auto device = SimDevice::WiredMouse(kVid, pid);
    bus.Plug(device);
    return device;
  }
  std::shared_ptr<SimDevice> PlugReceiver(MouseLink link, std::uint16_t pid = kReceiverPid) {
    auto device = SimDevice::Receiver(kVid, pid, link);
    bus.Plug(device);
    return device;
  }
  // Returns whatever CollectOpenDevices reports; its filtering by selected type is checked in its
  // own test.
  std::vector<OpenDeviceInfo> OpenDevices() {
    std::vector<OpenDeviceInfo> list;
    manager.CollectOpenDevices(list);
    return list;
  }
  // Truncates the clock's elapsed time to whole milliseconds, so the expected totals are exact.
  std::chrono::milliseconds Elapsed() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(clock.Elapsed());
  }

  plat::ManualClock clock;
  plat::ScopedClock scoped{clock};
  sim::SimHidBackend bus;
  DeviceManager manager;
};

TEST_F(DeviceManagerTest, EnumerationOpensTheCommandNodeOnceAndReadsItsState) {
  auto mouse = PlugWired();
  sim::SimDeviceState state = mouse->State();
  state.battery = 77;
  state.charging = 1;
  mouse->SetState(state);
  mouse->SetReleaseNumber(0x0213);

  manager.EnumerateDevice();
  // The second pass finds the node already open. TotalOpens and MostOpenHandles therefore both
  // stay at 1.
  manager.EnumerateDevice();  // a second pass must not open the node again

  ASSERT_EQ(manager.OpenDeviceCount(), 1);
  OpenDeviceInfo info = OpenDevices().at(0);
  // `index` is the record's position in the manager's list, 0 for the only device.
  EXPECT_EQ(info.index, 0);
  EXPECT_EQ(info.vendor_id, kVid);
  EXPECT_EQ(info.product_id, kWiredPid);
  EXPECT_EQ(info.path, bus.CommandNodePath(*mouse));
  EXPECT_EQ(info.product, L"ORVEK Gaming Mouse");
  EXPECT_EQ(info.release_number, 0x0213);
  EXPECT_EQ(info.dev_type, kModel);
  EXPECT_EQ(info.dev_mode, 0);
  // The battery, charging, type and link state all come from the device's reply to the state
  // request made while opening.
  EXPECT_EQ(info.link_state, kLinkReachable);
  EXPECT_EQ(info.battery, 77);
  EXPECT_EQ(info.charging, 1);
  EXPECT_TRUE(manager.IsOpened());

  // Keyboard, consumer and command collections share interface 1; mouse and flashing nodes
  // are never touched.
  EXPECT_EQ(mouse->TotalOpens(1), 1);
  EXPECT_EQ(mouse->MostOpenHandles(1), 1);
  // Interfaces 0 and 2 are never opened, not even briefly.
  EXPECT_EQ(mouse->TotalOpens(0), 0);
  EXPECT_EQ(mouse->TotalOpens(2), 0);

  // CloseAll releases the handle and resets both the opened flag and the record count.
  manager.CloseAll();
  EXPECT_EQ(mouse->OpenHandles(1), 0);
  EXPECT_FALSE(manager.IsOpened());
  EXPECT_EQ(manager.OpenDeviceCount(), 0);
}

TEST_F(DeviceManagerTest, NodesThatAreNotSupportedCommandInterfacesStayClosed) {
  auto usage2 = SimDevice::WiredMouse(kVid, kWiredPid);
  // Only usage 2 differs from a good mouse. The foreign one differs only in vendor id. Either way
  // no interface is opened.
  usage2->SetCommandUsage(2);  // vendor page 0xFFB2, but usage 2
  bus.Plug(usage2);
  auto foreign = SimDevice::WiredMouse(0x0BAD, kWiredPid);
  bus.Plug(foreign);

  manager.EnumerateDevice();

  EXPECT_EQ(manager.OpenDeviceCount(), 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(usage2->TotalOpens(i), 0) << "interface " << i;
    EXPECT_EQ(foreign->TotalOpens(i), 0) << "interface " << i;
  }
}

TEST_F(DeviceManagerTest, ReceiverStateDecidesModelAndLinkOfItsRecord) {
  struct Case {
    MouseLink link;
    int dev_type;
    int link_state;
    bool mouse_reachable;
  };
  // Off leaves the model unknown (type 0) with no link. Unlinked still reports the model and a
  // reachable link, but marks the mouse itself unreachable. All three cases give mode 1 because
  // the record is a receiver.
  for (const Case& c : {Case{MouseLink::Linked, kModel, kLinkReachable, true}, Case{MouseLink::Off, 0, kLinkNone, false},
                        Case{MouseLink::Unlinked, kModel, kLinkReachable, false}}) {
    auto receiver = PlugReceiver(c.link);
    manager.EnumerateDevice();
    ASSERT_EQ(manager.OpenDeviceCount(), 1);
    OpenDeviceInfo info = OpenDevices().at(0);
    EXPECT_EQ(info.dev_type, c.dev_type) << static_cast<int>(c.link);
    EXPECT_EQ(info.dev_mode, 1);
    EXPECT_EQ(info.link_state, c.link_state) << static_cast<int>(c.link);
    EXPECT_EQ(info.mouse_reachable, c.mouse_reachable) << static_cast<int>(c.link);
    // Closing and unplugging keep one record per pass, so `at(0)` always names this case's
    // receiver.
    manager.CloseAll();
    bus.Unplug(receiver);
  }
}

TEST_F(DeviceManagerTest, SilentDeviceIsAskedForItsStateTenTimesWithTheContractWaits) {
  auto mouse = PlugWired();
  mouse->SetSilent(true);

  // Each attempt is ten 100 ms reads plus a 10 ms pause, then 20 ms: (10 × 110 + 20) × 10 = 11200
  // ms.
  manager.EnumerateDevice();

  OpenDeviceInfo info = OpenDevices().at(0);
  // With no reply the record is still kept open, with type 0 and no link.
  EXPECT_EQ(info.dev_type, 0);
  EXPECT_EQ(info.link_state, kLinkNone);
  auto written = mouse->WrittenReports();
  // Exactly ten state requests are written, each with zeros after the code byte.
  ASSERT_EQ(written.size(), 10u);
  for (const auto& report : written) {
    ASSERT_EQ(report.size(), kReportLength);
    EXPECT_EQ(report[0], 0x06);
    EXPECT_EQ(report[1], 0x05);
    EXPECT_TRUE(std::all_of(report.begin() + 2, report.end(), [](unsigned char b) { return b == 0; }));
  }
  // 10 attempts of 10 reads (100 ms + 10 ms pause) and a 20 ms pause each.
  EXPECT_EQ(Elapsed(), 11200ms);
}

TEST_F(DeviceManagerTest, SendCommandWithoutAnswerKeepsTheCommandAndFails) {
  auto mouse = PlugWired();
  manager.EnumerateDevice();
  manager.SetSelectedType(kModel);
  mouse->SetSilent(true);
  const auto before = Elapsed();

  Report report = Command(0x13);
  report[2] = 2;
  report[5] = 0x02;
  report[6] = 3;
  const Report sent = report;
  EXPECT_FALSE(manager.SendCommand(report, true));
  // On failure the caller's buffer keeps the command exactly as sent.
  EXPECT_EQ(report, sent);
  // 1100 ms is ten 100 ms reads plus the 10 ms pause, the same as one enumeration attempt without
  // its 20 ms pause. So SendCommand tries only once.
  EXPECT_EQ(Elapsed() - before, 1100ms);
  ASSERT_FALSE(mouse->WrittenReports().empty());
  EXPECT_EQ(mouse->WrittenReports().back(), std::vector<unsigned char>(sent.begin(), sent.end()));
}

TEST_F(DeviceManagerTest, SendCommandReplacesTheReportWithTheReply) {
  auto mouse = PlugWired();
  sim::SimDeviceState state = mouse->State();
  state.dpi_raw[0] = 0x001F;
  state.report_rate = 2;
  mouse->SetState(state);
  manager.EnumerateDevice();
  manager.SetSelectedType(kModel);

  Report report = Command(0x05);
  // The reply overwrites the whole report: the code byte is echoed, dpi_raw[0] appears at byte 18
  // and the report rate at byte 30.
  ASSERT_TRUE(manager.SendCommand(report, true));
  EXPECT_EQ(report[1], 0x05);
  EXPECT_EQ(report[10], 0x10);
  EXPECT_EQ(report[18], 0x1F);
  EXPECT_EQ(report[30], 2);

  // Without waiting the command is written and nothing read.
  Report restore = Command(0x0F);
  restore[5] = 0xFF;
  // Without waiting, the call returns true and leaves the buffer as given.
  EXPECT_TRUE(manager.SendCommand(restore, false));
  EXPECT_EQ(restore, [] {
    Report r = Command(0x0F);
    r[5] = 0xFF;
    return r;
  }());
}

TEST_F(DeviceManagerTest, SendCommandNeedsAnOpenedManagerAndAChannel) {
  auto receiver = PlugReceiver(MouseLink::Off);
  Report report = Command(0x05);
  // Before any enumeration the manager is not opened, so the call fails without writing.
  EXPECT_FALSE(manager.SendCommand(report, true));  // not opened yet

  manager.EnumerateDevice();
  manager.SetSelectedType(kModel);
  receiver->ClearWrittenReports();
  // The receiver's record has no model (its mouse is off): no channel, nothing is written.
  EXPECT_EQ(manager.GetCommandChannel(), nullptr);
  EXPECT_FALSE(manager.SendCommand(report, true));
  EXPECT_TRUE(receiver->WrittenReports().empty());
}

TEST_F(DeviceManagerTest, WiredInterfaceIsPreferredOverTheReceiver) {
  auto receiver = PlugReceiver(MouseLink::Linked);  // listed first
  auto mouse = PlugWired();
  manager.EnumerateDevice();
  manager.SetSelectedType(kModel);
  receiver->ClearWrittenReports();
  mouse->ClearWrittenReports();

  // The wired mouse wins mode 0 even though the receiver was plugged and listed first.
  EXPECT_EQ(manager.GetCurrentDevMode(), 0);
  Report report = Command(0x05);
  ASSERT_TRUE(manager.SendCommand(report, true));
  EXPECT_EQ(mouse->WrittenReports().size(), 1u);
  EXPECT_TRUE(receiver->WrittenReports().empty());

  int vid = 0, pid = 0;
  // GetDeviceIds looks up the record of the given mode for the selected model, fills its ids and
  // returns 1.
  EXPECT_EQ(manager.GetDeviceIds(0, vid, pid), 1);
  EXPECT_EQ(pid, kWiredPid);
  EXPECT_EQ(manager.GetDeviceIds(1, vid, pid), 1);
  EXPECT_EQ(pid, kReceiverPid);
  // FindOpenDevice returns a record's index, here in plug order: receiver 0, wired 1. A mode that
  // does not match the ids gives -1.
  EXPECT_EQ(manager.FindOpenDevice(kVid, kReceiverPid, 1), 0);
  EXPECT_EQ(manager.FindOpenDevice(kVid, kWiredPid, 0), 1);
  EXPECT_EQ(manager.FindOpenDevice(kVid, kWiredPid, 1), -1);

  manager.SetSelectedType(kModel2);
  // No record of kModel2 exists, so the lookup returns -1 and zeros both ids.
  EXPECT_EQ(manager.GetDeviceIds(0, vid, pid), -1);
  EXPECT_EQ(vid, 0);
  EXPECT_EQ(pid, 0);
  EXPECT_EQ(manager.GetCurrentDevMode(), -1);
}

TEST_F(DeviceManagerTest, CollectOpenDevicesFiltersBySelectedType) {
  PlugWired(kWiredPid);
  PlugWired(kWiredPid2);
  std::vector<OpenDeviceInfo> list;
  // Before enumeration nothing is open and the call returns false.
  EXPECT_FALSE(manager.CollectOpenDevices(list));

  manager.EnumerateDevice();
  // Type 0 lists every open record.
  manager.SetSelectedType(0);
  ASSERT_TRUE(manager.CollectOpenDevices(list));
  EXPECT_EQ(list.size(), 2u);
  manager.SetSelectedType(kModel2);
  ASSERT_TRUE(manager.CollectOpenDevices(list));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].dev_type, kModel2);
  // `index` keeps the record's place in the full list (1), not its place in the filtered one.
  EXPECT_EQ(list[0].index, 1);
}

TEST_F(DeviceManagerTest, LinkStateReportsMoveTheReceiverAndItsChannel) {
  auto receiver = PlugReceiver(MouseLink::Linked);
  manager.EnumerateDevice();
  manager.SetSelectedType(kModel);
  ASSERT_NE(manager.GetCommandChannel(), nullptr);  // cached now

  receiver->SetMouseLink(MouseLink::Off);  // link-state report 0
  unsigned char buffer[kReportLength + 1];
  int devType = -1;
  // The poll consumes the link-state report, marks the mouse absent and clears the mode.
  ASSERT_TRUE(manager.PollNotifications(buffer, devType));
  EXPECT_EQ(buffer[0], 0xC0);
  EXPECT_EQ(devType, kModel);
  EXPECT_EQ(OpenDevices().at(0).link_state, kLinkMouseAbsent);
  EXPECT_EQ(manager.GetCurrentDevMode(), -1);
  Report report = Command(0x05);
  // A channel was looked up before the change, yet the command still fails, so the link state is
  // checked on each send.
  EXPECT_FALSE(manager.SendCommand(report, true));  // the cached receiver no longer takes commands

  receiver->SetMouseLink(MouseLink::Linked);  // link-state 1, then "came online"
  // Relinking queues two reports. The first restores the link state; the second is a notification
  // handed on as a normal report, and the mode returns to 1.
  ASSERT_TRUE(manager.PollNotifications(buffer, devType));
  EXPECT_EQ(OpenDevices().at(0).link_state, kLinkReachable);
  ASSERT_TRUE(manager.PollNotifications(buffer, devType));
  EXPECT_EQ(buffer[1], 0xFA);
  EXPECT_EQ(buffer[5], 1);
  EXPECT_EQ(manager.GetCurrentDevMode(), 1);
  EXPECT_TRUE(manager.SendCommand(report, true));
}

TEST_F(DeviceManagerTest, LinkStateReportReachesEveryRecordWithTheSameIds) {
  auto first = PlugReceiver(MouseLink::Linked);
  auto second = PlugReceiver(MouseLink::Linked);
  manager.EnumerateDevice();
  first->EmitLinkState(false);

  std::vector<PolledReport> reports;
  // One report arrives from the first receiver only. Both records, which share its vendor and
  // product ids, are still marked absent.
  ASSERT_TRUE(manager.PollNotifications(reports));
  ASSERT_EQ(reports.size(), 1u);
  for (const OpenDeviceInfo& info : OpenDevices()) EXPECT_EQ(info.link_state, kLinkMouseAbsent);
}

TEST_F(DeviceManagerTest, PollHandsOnTheLastReportOfThePassAndClearsTheBufferWhenQuiet) {
  auto mouse = PlugWired();
  auto other = PlugWired(kWiredPid2);
  manager.EnumerateDevice();
  mouse->PressDpiButton();
  other->SetBattery(40, 1);

  unsigned char buffer[kReportLength + 1];
  int devType = 0;
  // Both devices report in the same pass and the buffer keeps only the last, the second mouse's:
  // byte 6 carries its battery of 40.
  ASSERT_TRUE(manager.PollNotifications(buffer, devType));
  EXPECT_EQ(devType, kModel2);
  EXPECT_EQ(buffer[1], 0xFA);
  EXPECT_EQ(buffer[5], 3);
  EXPECT_EQ(buffer[6], 40);

  // A quiet pass still returns true, but zeroes the whole buffer, one byte longer than a report,
  // and sets devType to 0.
  ASSERT_TRUE(manager.PollNotifications(buffer, devType));
  EXPECT_EQ(devType, 0);
  EXPECT_TRUE(std::all_of(std::begin(buffer), std::end(buffer), [](unsigned char b) { return b == 0; }));

  manager.CloseAll();
  // Once everything is closed the poll itself fails.
  EXPECT_FALSE(manager.PollNotifications(buffer, devType));
}

TEST_F(DeviceManagerTest, NotificationThatCrossesACommandIsKeptForThePoll) {
  auto mouse = PlugWired();
  manager.EnumerateDevice();
  manager.SetSelectedType(kModel);
  mouse->PressDpiButton();  // waiting in the device before the reply

  Report report = Command(0x05);
  // The notification read while waiting is not taken for the reply: the reply's byte 17 holds the
  // mouse's DPI index.
  ASSERT_TRUE(manager.SendCommand(report, true));
  EXPECT_EQ(report[1], 0x05);
  EXPECT_EQ(report[17], mouse->State().dpi_index);

  std::vector<PolledReport> reports;
  // The crossed notification is set aside and handed on by the next poll with its model.
  ASSERT_TRUE(manager.PollNotifications(reports));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].data[1], 0xFA);
  EXPECT_EQ(reports[0].data[5], 2);
  EXPECT_EQ(reports[0].dev_type, kModel);
}

TEST_F(DeviceManagerTest, PollLinkStateReadsTheReceiverAndKeepsOtherReports) {
  auto receiver = PlugReceiver(MouseLink::Linked);
  manager.EnumerateDevice();
  manager.SetSelectedType(kModel);
  receiver->SetBattery(15, 0);  // a notification first
  receiver->EmitLinkState(false);

  // Each call reads one report. A report that is not about the link is kept for PollNotifications
  // instead of being dropped.
  manager.PollLinkState();  // reads the notification: kept
  manager.PollLinkState();  // reads the link-state report
  EXPECT_EQ(OpenDevices().at(0).link_state, kLinkMouseAbsent);

  std::vector<PolledReport> reports;
  manager.PollNotifications(reports);
  ASSERT_EQ(reports.size(), 1u);
  // That report carries the 15 given to SetBattery in byte 6.
  EXPECT_EQ(reports[0].data[5], 3);
  EXPECT_EQ(reports[0].data[6], 15);
}

TEST_F(DeviceManagerTest, DeviceThatDropsOffMidTransferIsGoneWithoutWaitsAndLeavesNoTrace) {
  auto mouse = PlugWired();
  manager.EnumerateDevice();
  manager.SetSelectedType(kModel);
  // The first write succeeds and the device disappears before the reply.
  mouse->DropOffAfterWrites(1);
  const auto before = Elapsed();

  Report report = Command(0x05);
  EXPECT_FALSE(manager.SendCommand(report, true));
  EXPECT_EQ(report, Command(0x05));
  // The read finds the device gone, so the failure costs no simulated time and the report is
  // untouched.
  EXPECT_EQ(Elapsed(), before);  // the read found it gone: no reply wait
  EXPECT_FALSE(mouse->IsPlugged());
  // The record stays listed, marked disconnected. It has no mode and takes no commands, and polls
  // return nothing from it.
  EXPECT_EQ(OpenDevices().at(0).connected, false);
  EXPECT_EQ(manager.GetCurrentDevMode(), -1);
  EXPECT_FALSE(manager.SendCommand(report, true));
  std::vector<PolledReport> reports;
  EXPECT_TRUE(manager.PollNotifications(reports));
  EXPECT_TRUE(reports.empty());

  // The refresh after the removal finds nothing; plugged back in, the device opens afresh.
  manager.CloseAll();
  manager.EnumerateDevice();
  EXPECT_EQ(manager.OpenDeviceCount(), 0);
  EXPECT_EQ(mouse->OpenHandles(1), 0);
  // Plugged back in, it opens as a new record and takes commands again.
  bus.Plug(mouse);
  manager.EnumerateDevice();
  ASSERT_EQ(manager.OpenDeviceCount(), 1);
  EXPECT_EQ(OpenDevices().at(0).link_state, kLinkReachable);
  EXPECT_TRUE(manager.SendCommand(report, true));
}

TEST_F(DeviceManagerTest, DeviceUnpluggedWhileIdleIsNoticedByThePoll) {
  auto mouse = PlugWired();
  manager.EnumerateDevice();
  manager.SetSelectedType(kModel);
  bus.Unplug(mouse);

  std::vector<PolledReport> reports;
  // The poll notices the removal: it returns true with no reports and drops the mode and the
  // channel.
  EXPECT_TRUE(manager.PollNotifications(reports));
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(manager.GetCurrentDevMode(), -1);
  EXPECT_EQ(manager.GetCommandChannel(), nullptr);
}

TEST_F(DeviceManagerTest, GarbageRepliesAreHandedBackAsTheyCame) {
  auto mouse = PlugWired();
  mouse->SetGarbageReplies(true);
  manager.EnumerateDevice();
  ASSERT_EQ(manager.OpenDeviceCount(), 1);
  // Any reply ends the state requests, so one write is enough, compared with ten for a silent
  // device.
  EXPECT_EQ(mouse->WrittenReports().size(), 1u);  // something came back: taken as the answer
  // Whatever type the garbage reply gave is selected so that SendCommand has a channel.
  manager.SetSelectedType(OpenDevices().at(0).dev_type);

  Report report = Command(0x05);
  EXPECT_TRUE(manager.SendCommand(report, true));
  // The garbage reply still replaces the report and the call counts as success.
  EXPECT_NE(report, Command(0x05));

  mouse->SetGarbageReplies(false);
  manager.CloseAll();
  // Only a fresh enumeration with normal replies reads the real model again.
  manager.EnumerateDevice();
  EXPECT_EQ(OpenDevices().at(0).dev_type, kModel);
}

TEST_F(DeviceManagerTest, NodesRefusedForLackOfPermissionAreReported) {
  auto mouse = PlugWired();
  mouse->SetAccessDenied(true);
  auto usage2 = PlugWired(kWiredPid2);
  usage2->SetAccessDenied(true);
  // A refused node that is not a command interface is not reported; only the first mouse's node
  // appears.
  usage2->SetCommandUsage(2);  // not a command interface: not worth reporting

  manager.EnumerateDevice();
  EXPECT_EQ(manager.OpenDeviceCount(), 0);
  EXPECT_EQ(manager.InaccessibleDevices(), std::vector<std::string>{bus.CommandNodePath(*mouse)});

  mouse->SetAccessDenied(false);
  manager.CloseAll();
  // With access back, the next enumeration opens the node and leaves the refused list empty.
  manager.EnumerateDevice();
  EXPECT_EQ(manager.OpenDeviceCount(), 1);
  EXPECT_TRUE(manager.InaccessibleDevices().empty());
}

TEST_F(DeviceManagerTest, ProbeLooksAtTheNodeBehindAnInterfacePathWithoutOpeningIt) {
  auto mouse = PlugWired();
  // Both an interface path and the node path are accepted, and case is ignored. Other interfaces,
  // a node the bus does not have, and an empty path are rejected.
  EXPECT_TRUE(manager.ProbeCommandInterface(bus.InterfacePath(*mouse, 1)));
  EXPECT_TRUE(manager.ProbeCommandInterface(bus.CommandNodePath(*mouse)));
  std::string upper = bus.InterfacePath(*mouse, 1);
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  EXPECT_TRUE(manager.ProbeCommandInterface(upper));
  EXPECT_FALSE(manager.ProbeCommandInterface(bus.InterfacePath(*mouse, 0)));
  EXPECT_FALSE(manager.ProbeCommandInterface(bus.InterfacePath(*mouse, 2)));
  EXPECT_FALSE(manager.ProbeCommandInterface("HID#VID_1A2B&PID_0101&MI_01#sim/hidraw99"));
  EXPECT_FALSE(manager.ProbeCommandInterface(""));
  // Probing never opens any interface.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(mouse->TotalOpens(i), 0);
}

TEST_F(DeviceManagerTest, RecoveryDeviceIsFoundByItsOwnIds) {
  bus.Plug(SimDevice::Recovery(0x6D26));
  // The same product id under another vendor is not a device in recovery.
  bus.Plug(SimDevice::WiredMouse(kVid, 0x6425));

  // Only the recovery device's own ids count; the same product id under kVid does not.
  EXPECT_TRUE(manager.IsRecoveryDevicePresent(0x6D26));
  EXPECT_FALSE(manager.IsRecoveryDevicePresent(0x6425));
  EXPECT_FALSE(manager.IsRecoveryDevicePresent(0x642E));
}

TEST_F(DeviceManagerTest, SupportedListLookupsTakeTheFirstMatch) {
  // The duplicate is added after the registered entry for these ids, so every lookup still answers
  // from the first entry: kModel, not 999.
  manager.AddSupportedDevice(kVid, kWiredPid, L"", 999, 1);  // a second entry for the same ids
  EXPECT_TRUE(manager.IsSupported(kVid, kWiredPid));
  EXPECT_EQ(manager.SupportedDevType(kVid, kWiredPid), kModel);
  EXPECT_EQ(manager.SupportedDevMode(kVid, kReceiverPid), 1);
  // Unknown ids give type 0 and are not supported.
  EXPECT_EQ(manager.SupportedDevType(kVid, 0x7777), 0);
  EXPECT_FALSE(manager.IsSupported(kVid, 0x7777));
  // After clearing, even registered ids are unknown.
  manager.ClearSupportedDevices();
  EXPECT_FALSE(manager.IsSupported(kVid, kWiredPid));
}

TEST_F(DeviceManagerTest, InstallingAnotherBackendClosesTheOpenDevices) {
  auto mouse = PlugWired();
  manager.EnumerateDevice();
  ASSERT_EQ(mouse->OpenHandles(1), 1);
  sim::SimHidBackend other;
  // Swapping in another backend closes the handle opened through the old one. Enumeration then
  // sees only the new, empty bus.
  manager.SetBackend(&other);
  EXPECT_EQ(mouse->OpenHandles(1), 0);
  EXPECT_EQ(manager.OpenDeviceCount(), 0);
  manager.EnumerateDevice();
  EXPECT_EQ(manager.OpenDeviceCount(), 0);
}

}  // namespace
