// The task bodies and the notification handling against a simulated mouse and a real settings
// file, one step at a time on the test thread, with the waits on a test clock.
#include <gtest/gtest.h>

#include <chrono>

#include "device/DeviceProtocol.h"
#include "device/MacroImage.h"
#include "keys/KeyAssignment.h"
#include "platform/os/Clock.h"
#include "store/ConfigDefaults.h"
#include "tests/device/ProtocolFixture.h"

namespace {

using namespace device_test;
using namespace std::chrono_literals;
using sim::MouseLink;
using sim::SimDevice;
using Bytes = std::vector<std::uint8_t>;

// Both test classes inherit this struct ahead of ProtocolFixture. Because of that, the manual
// clock is in place for the whole life of the fixture, and every wait the protocol makes advances
// it instead of sleeping.
struct TestClock {
  plat::ManualClock clock;
  plat::ScopedClock scoped{clock};
};

// Everything runs on the test thread. Queued tasks only run when ClearQueue or a test calls
// WorkerTurn, and notifications only arrive when DeliverNotifications polls for them.
class DeviceProtocolTest : public ::testing::Test, protected TestClock, protected ProtocolFixture {
 protected:
  // The status keys a read stores, with their values.
  std::vector<std::pair<std::wstring, int>> StatusValues() {
    // Six DPI stages come first, then nine keys, so index 5 is stage 5 and index 7 is report_flag.
    // The write-and-read-back test patches its expected list by these indexes.
    std::vector<std::pair<std::wstring, int>> out;
    for (int stage = 0; stage < 6; ++stage) out.emplace_back(DpiValueKey(stage), Config(DpiValueKey(stage)));
    for (const wchar_t* key : {L"report_rate", L"report_flag", L"scroll_flag", L"liftoff_height", L"sensor_flag",
                               L"highspeed_mode", L"button_respondtime", L"light_sleep", L"deep_sleep"}) {
      out.emplace_back(key, Config(key));
    }
    return out;
  }
  std::vector<std::uint8_t> Commands(const SimDevice& device) {
    std::vector<std::uint8_t> out;
    // Byte 1 of each written report is the command, so the result lists the commands in the order
    // they were sent.
    for (const auto& r : device.WrittenReports()) out.push_back(r[1]);
    return out;
  }
  // Hands every report the idle poll reads to the protocol, as the worker does.
  void DeliverNotifications() {
    std::vector<PolledReport> reports;
    manager.PollNotifications(reports);
    for (const PolledReport& r : reports) protocol.HandleNotification(r.data, r.dev_type);
  }
  // Tasks may queue further tasks, so the loop runs worker turns until the queue stays empty.
  void ClearQueue() {
    while (!link.IsTaskQueueEmpty()) link.WorkerTurn();
  }
};

sim::SimDeviceState DistinctState() {
  // Each field differs from the defaults the store starts with, so a read that stores nothing, or
  // the wrong field, shows up in the comparison.
  sim::SimDeviceState s;
  s.fw_patch = 10;
  s.fw_major_minor = 0x10;
  s.battery = 77;
  s.charging = 1;
  s.dpi_index = 4;
  // These raw stages decode as (raw + 1) × 50. So 0x001F gives 1600, 1 gives 100, 4 gives 250 and
  // 0x013F = 319 gives 16000, which are the values expected after a read.
  s.dpi_raw = {0x001F, 1, 2, 3, 4, 0x013F};
  s.report_rate = 1;
  s.report_flag = 9;
  s.scroll_flag = 0;
  s.liftoff_height = 0;
  s.sensor_flag = 6;
  s.highspeed_mode = 1;
  s.button_respondtime = 7;
  s.light_sleep = 300;
  s.deep_sleep = 3600;
  return s;
}

TEST_F(DeviceProtocolTest, ReadStoresTheStatusIntoTheActiveProfileOnly) {
  auto mouse = PlugWiredMouse();
  mouse->SetState(DistinctState());
  // Profile 2 is made active so that the read's target can be told apart from profile 1, which
  // keeps its default report rate of 2.
  store.SetActiveProfile(2);
  ASSERT_TRUE(protocol.ReadAllDeviceData());

  const std::vector<std::pair<std::wstring, int>> expected = {
      {L"dpi_group0_value", 1600}, {L"dpi_group1_value", 100},   {L"dpi_group2_value", 150}, {L"dpi_group3_value", 200},
      {L"dpi_group4_value", 250},  {L"dpi_group5_value", 16000}, {L"report_rate", 1},        {L"report_flag", 9},
      {L"scroll_flag", 0},         {L"liftoff_height", 0},       {L"sensor_flag", 6},        {L"highspeed_mode", 1},
      {L"button_respondtime", 7},  {L"light_sleep", 300},        {L"deep_sleep", 3600}};
  EXPECT_EQ(StatusValues(), expected);
  EXPECT_EQ(Config(L"dpi_index"), 1) << "the stage the mouse is on is remembered, not stored";
  EXPECT_EQ(protocol.StageShown(), 4);
  EXPECT_EQ(store.GetConfigInt(1, L"report_rate"), 2) << "other profiles keep their values";

  // A wired mouse is read with four commands, in this order.
  EXPECT_EQ(Commands(*mouse), (Bytes{0x05, 0x07, 0x10, 0x11}));
  // With a wired mouse, the read queues the receiver firmware checks, then the macro image write.
  EXPECT_EQ(link.QueuedTasks(), (std::vector<DeviceTask>{DeviceTask::ServerCheckReceiverFirmwareSilent, DeviceTask::CatalogCheckReceiverFirmwareSilent, DeviceTask::WriteMacros}));
  const RecordingDeviceView::Shown shown = view.LastShown();
  EXPECT_EQ(shown.battery_level, 77);
  EXPECT_EQ(shown.battery_charging, 1);
  EXPECT_EQ(view.Find(kModel).battery, 77);
  EXPECT_EQ(shown.mouse_version, L"Mouse firmware: 1.0.10");
  // With no receiver version known, the label is shown without a version and the version string
  // stays empty.
  EXPECT_EQ(shown.receiver_version, L"Receiver firmware");
  EXPECT_EQ(protocol.MouseFirmwareVersion(), L"1.0.10");
  EXPECT_EQ(protocol.ReceiverFirmwareVersion(), L"");
  EXPECT_EQ(protocol.ConnectionByte(), 1);
}

TEST_F(DeviceProtocolTest, ReceiverVersionAndTheOtherFirmwareCheckOrder) {
  auto receiver = sim::SimDevice::Receiver(kVid, kReceiverPid);
  sim::SimDeviceState s = receiver->State();
  s.connection = 3;
  s.receiver_fw_major_minor = 0x21;
  s.receiver_fw_patch = 4;
  receiver->SetState(s);
  // The receiver's connection byte is 3 here. With a receiver, the read queues the mouse firmware
  // checks, where a wired mouse got the receiver ones.
  Plug(receiver);
  ASSERT_TRUE(protocol.ReadAllDeviceData());
  EXPECT_EQ(view.LastShown().receiver_version, L"Receiver firmware: 2.1.4");
  EXPECT_EQ(protocol.ReceiverFirmwareVersion(), L"2.1.4");
  EXPECT_EQ(link.QueuedTasks(), (std::vector<DeviceTask>{DeviceTask::ServerCheckMouseFirmwareSilent, DeviceTask::CatalogCheckMouseFirmwareSilent, DeviceTask::WriteMacros}));
}

TEST_F(DeviceProtocolTest, PairingItemPutsTheReceiverIntoPairingMode) {
  auto receiver = Plug(sim::SimDevice::Receiver(kVid, kReceiverPid));
  EXPECT_TRUE(protocol.WriteSetting(0x09));
  // The pairing item 0x09 goes out as a single report in byte 5 of command 0x13, and the simulated
  // receiver enters pairing mode.
  EXPECT_EQ(receiver->WrittenReports(), (std::vector<Bytes>{Frame({0x06, 0x13, 0x01, 0x00, 0x00, 0x09})}));
  EXPECT_TRUE(receiver->State().pairing_mode);
}

TEST_F(DeviceProtocolTest, UnreachableMouseLeavesTheStoreAlone) {
  auto receiver = Plug(sim::SimDevice::Receiver(kVid, kReceiverPid, MouseLink::Linked));
  // A first successful read, with its queued tasks drained, gives a baseline that the failed read
  // must not change.
  ASSERT_TRUE(protocol.ReadAllDeviceData());
  ClearQueue();
  const auto before = StatusValues();

  // The receiver answers, but its mouse cannot be reached: byte 12 is 0.
  receiver->SetMouseLink(MouseLink::Unlinked);
  sim::SimDeviceState s = receiver->State();
  // The report rate is changed on the receiver so that a read which stored anything would differ
  // from the baseline.
  s.report_rate = 0;
  receiver->SetState(s);
  EXPECT_FALSE(protocol.ReadAllDeviceData());
  // The state call here differs from the silent-mouse case by its second value, which is 2 rather
  // than 1.
  EXPECT_EQ(view.LastDeviceStateCall(), (std::vector<int>{kModel, 2, 2}));
  EXPECT_FALSE(link.IsReachable());
  EXPECT_EQ(StatusValues(), before);
  // A failed read queues none of the firmware checks or macro write that a successful read queues.
  EXPECT_TRUE(link.IsTaskQueueEmpty());
}

// A mouse that stopped answering holds the worker for one command's retries, not five times that.
TEST_F(DeviceProtocolTest, SilentMouseIsAskedOnceThenReportedWithTheRememberedByte) {
  auto mouse = PlugWiredMouse();
  ASSERT_TRUE(protocol.ReadAllDeviceData());
  const auto before = StatusValues();
  mouse->ClearWrittenReports();
  mouse->SetSilent(true);
  const auto start = clock.Elapsed();
  EXPECT_FALSE(protocol.ReadAllDeviceData());
  // Only one status command goes out. The read gives up after the first unanswered command instead
  // of trying the other three.
  EXPECT_EQ(Commands(*mouse), Bytes(1, 0x05));
  // One command waiting 10 × (100 + 10) ms.
  EXPECT_EQ(clock.Elapsed() - start, 1100ms);
  EXPECT_EQ(view.LastDeviceStateCall(), (std::vector<int>{kModel, 1, 2}));
  EXPECT_EQ(StatusValues(), before);
  // The protocol remembers that the device fell silent.
  EXPECT_TRUE(protocol.DeviceSilent());
}

// A write task stops at its first unanswered command; the device is marked unreachable and
// looked for again, and later settings wait in the store until it answers.
TEST_F(DeviceProtocolTest, AWriteTaskStopsAtTheFirstUnansweredCommand) {
  auto mouse = PlugWiredMouse();
  // Queuing the read and draining the queue runs it as the worker would, so the data counts as
  // loaded before the mouse goes silent.
  link.QueueDeviceTask(DeviceTask::InitialRead);
  ClearQueue();
  mouse->SetSilent(true);
  mouse->ClearWrittenReports();
  const auto start = clock.Elapsed();
  protocol.RunDeviceTask(DeviceTask::WriteAll);
  EXPECT_EQ(mouse->WrittenReports().size(), 1u);
  EXPECT_EQ(clock.Elapsed() - start, 1100ms + 1000ms);  // one command, then the pause after it
  EXPECT_FALSE(link.IsReachable());
  // After the failed write, the only thing queued is the unplug task, which looks for the device
  // again.
  EXPECT_EQ(link.QueuedTasks(), (std::vector<DeviceTask>{DeviceTask::AfterUnplug}));
  ClearQueue();
  mouse->ClearWrittenReports();
  protocol.RunDeviceTask(DeviceTask::WriteReportRate);
  EXPECT_TRUE(mouse->WrittenReports().empty()) << "nothing goes to a device that does not answer";
}

TEST_F(DeviceProtocolTest, AReplyToAnotherCommandIsNoStatus) {
  auto mouse = PlugWiredMouse();
  mouse->SetState(DistinctState());
  // A late echo of a setting write, with bytes that would pass for a status block.
  Bytes stale = Frame({0x06, 0x13, 2, 0, 0, 0x02, 3, 0, 0, 1, 1, 1, 1, 1});
  stale.resize(kReportLength, 0xEE);
  mouse->SetScriptedReplies({stale});
  ASSERT_TRUE(protocol.ReadAllDeviceData());
  // The rejected reply costs one extra status command, and the store then takes the real state:
  // 1600 from raw 0x001F, and report rate 1.
  EXPECT_EQ(Commands(*mouse), (Bytes{0x05, 0x05, 0x07, 0x10, 0x11}));
  EXPECT_EQ(Config(L"dpi_group0_value"), 1600);
  EXPECT_EQ(Config(L"report_rate"), 1);
}

TEST_F(DeviceProtocolTest, EachSettingTaskSendsItsItemFromTheStore) {
  auto mouse = PlugWiredMouse();
  SetConfig(L"report_rate", 3);
  protocol.RunDeviceTask(DeviceTask::WriteReportRate);
  ASSERT_EQ(mouse->WrittenReports().size(), 1u);
  EXPECT_EQ(mouse->WrittenReports().back(), Frame({0x06, 0x13, 0x02, 0x00, 0x00, 0x02, 0x03}));
  EXPECT_EQ(mouse->State().report_rate, 3);

  // Each pair is a task code and the item that code writes in byte 5. Task 11, the report rate,
  // sends item 0x02, as above.
  const std::pair<int, int> items[] = {{10, 0x01}, {11, 0x02}, {12, 0x07}, {13, 0x0A},
                                       {14, 0x05}, {15, 0x06}, {16, 0x08}, {17, 0x0B}};
  for (const auto& [task, item] : items) {
    mouse->ClearWrittenReports();
    protocol.RunDeviceTask(DeviceTask{task});
    ASSERT_EQ(mouse->WrittenReports().size(), 1u) << task;
    EXPECT_EQ(mouse->WrittenReports()[0][5], item) << task;
  }
  mouse->ClearWrittenReports();
  // These codes include negative and out-of-range values. None of them may write anything.
  for (int code : {0, 8, 9, 18, 19, 22, 28, 99, -1}) protocol.RunDeviceTask(DeviceTask{code});
  EXPECT_TRUE(mouse->WrittenReports().empty()) << "codes without a body send nothing";
}

TEST_F(DeviceProtocolTest, WriteEverythingThenReadBackAgrees) {
  auto mouse = PlugWiredMouse();
  const int dpis[] = {450, 900, 1350, 2000, 5000, 12000};
  for (int stage = 0; stage < 6; ++stage) SetConfig(DpiValueKey(stage), dpis[stage]);
  // With five stages, stage 5's 12000 is never written. The current stage 2 is written last, after
  // stages 0, 1, 3 and 4.
  SetConfig(L"dpi_count", 5);
  SetConfig(L"dpi_index", 2);
  const std::pair<const wchar_t*, int> values[] = {
      {L"report_rate", 0},    {L"scroll_flag", 0},         {L"liftoff_height", 0}, {L"sensor_flag", 3},
      {L"highspeed_mode", 1}, {L"button_respondtime", 20}, {L"light_sleep", 120},  {L"deep_sleep", 1800}};
  for (const auto& [key, value] : values) SetConfig(key, value);
  store.SaveKeyMacro(*ShortcutAssignment(Profile(), 3, 1));
  store.SaveKeyMacro(DisabledAssignment(Profile(), 8));

  const auto start = clock.Elapsed();
  protocol.RunDeviceTask(DeviceTask::WriteAll);
  EXPECT_GE(clock.Elapsed() - start, 1000ms) << "the wait after writing everything on a model with lighting";
  // Stages 0, 1, 3, 4 then the current stage 2; the items in task order; the keys.
  std::vector<std::pair<int, int>> sent;
  for (const auto& r : mouse->WrittenReports()) sent.emplace_back(r[1], r[5]);
  // Five DPI writes with item 1 are followed by the seven setting items in task order 11 to 17. No
  // report_flag item is sent. A single keys report with command 0x12 comes last.
  EXPECT_EQ(sent, (std::vector<std::pair<int, int>>{{0x13, 1},
                                                    {0x13, 1},
                                                    {0x13, 1},
                                                    {0x13, 1},
                                                    {0x13, 1},
                                                    {0x13, 2},
                                                    {0x13, 7},
                                                    {0x13, 0x0A},
                                                    {0x13, 5},
                                                    {0x13, 6},
                                                    {0x13, 8},
                                                    {0x13, 0x0B},
                                                    {0x12, 0x10}}));

  const auto storedBefore = StatusValues();
  ASSERT_TRUE(protocol.ReadAllDeviceData());
  auto expected = storedBefore;
  expected[5].second = Config(DpiValueKey(5));      // stage 5 is beyond the count: the mouse's own
  expected[7].second = mouse->State().report_flag;  // only reported by the mouse, never sent
  EXPECT_EQ(StatusValues(), expected);
  // Stage 5 was never sent, so the read replaces 12000 with the mouse's own value.
  EXPECT_NE(Config(DpiValueKey(5)), 12000);
  EXPECT_EQ(mouse->State().dpi_count, 5);
  EXPECT_EQ(mouse->State().dpi_index, 2);
  EXPECT_EQ(protocol.StageShown(), 2);
  // The shortcut on key 3 and the disabled key 8 arrive as their codes. Key 0 had no saved
  // assignment and keeps its default code.
  EXPECT_EQ(mouse->State().key_codes[3], (KeyCode{0x20, 0x01, 0x1B, 0x00}));
  EXPECT_EQ(mouse->State().key_codes[8], (KeyCode{0, 0, 0, 0}));
  EXPECT_EQ(mouse->State().key_codes[0], DefaultKeyCode(0));
}

TEST_F(DeviceProtocolTest, MacroImageAndKeysReachTheMouseAndAHostButtonComesBack) {
  auto mouse = PlugWiredMouse();
  const int first = store.AddMacro(L"Macro 1");
  const int second = store.AddMacro(L"Macro 2");
  std::vector<MacroItem> items;
  // The thirty events alternate type 2 and type 3, with each letter from 'A' used twice.
  for (int i = 0; i < 30; ++i) {
    MacroItem e;
    e.macro_id = second;
    e.type = i % 2 == 0 ? 2 : 3;
    e.value = 'A' + i / 2;
    e.record_index = i;
    e.delay_time = 15;
    items.push_back(e);
  }
  ASSERT_TRUE(store.AddMacroItems(items));
  store.SaveKeyMacro(*MacroAssignment(Profile(), 2, second, L"Macro 2", 3, L"4"));
  auto web = OpenWebPageAssignment(store, Profile(), 4, L"example.com");
  store.SaveKeyMacro(*web);

  const auto start = clock.Elapsed();
  protocol.RunDeviceTask(DeviceTask::WriteMacros);
  std::vector<MacroData> macros;
  store.ListMacros(macros);
  // The first macro has no events and the second has all thirty, so the expected image is built
  // from the same list the store returns.
  const std::vector<std::vector<MacroItem>> events = {{}, items};
  const MacroImage image = MacroImage::Build(macros, events);
  EXPECT_EQ(mouse->State().macro_image, image.Bytes());
  // Each chunk carries up to 59 image bytes, plus one more chunk. For example, a 100-byte image
  // gives 100 / 59 + 1 = 2 chunks, and at 10 ms each the clock moves 20 ms.
  const std::size_t chunks = image.Bytes().size() / 59 + 1;
  EXPECT_EQ(mouse->WrittenReports().size(), chunks);
  EXPECT_EQ(clock.Elapsed() - start, chunks * 10ms) << "the mouse answered every chunk at once";
  (void)first;

  protocol.RunDeviceTask(DeviceTask::WriteKeys);
  EXPECT_EQ(mouse->State().key_codes[2], (KeyCode{0x60, 0x01, 0x04, 0x00}));
  // The web-page key stores only the low byte of the assignment's macro value, because the key
  // code byte is an 8-bit value.
  EXPECT_EQ(mouse->State().key_codes[4], (KeyCode{0x50, 0x0A, static_cast<std::uint8_t>(web->macro_value), 0}));

  ASSERT_TRUE(mouse->PressButton(4));
  DeliverNotifications();
  // Pressing that button brings back host action 10 with the same low byte.
  EXPECT_EQ(view.LastShown().host_actions, (std::vector<std::pair<int, int>>{{10, web->macro_value & 0xFF}}));
}

TEST_F(DeviceProtocolTest, RestoreDefaultsBySelector) {
  auto mouse = PlugWiredMouse();
  mouse->SetState(DistinctState());
  protocol.SetResetSelector(2);
  const auto start = clock.Elapsed();
  protocol.RunDeviceTask(DeviceTask::RestoreDefaults);
  // Selector 2 sends one reset report with item 0x08, and the clock does not move because no reply
  // is awaited.
  EXPECT_EQ(mouse->WrittenReports(), (std::vector<Bytes>{Frame({0x06, 0x0F, 0x01, 0x00, 0x00, 0x08})}));
  EXPECT_EQ(clock.Elapsed(), start) << "no reply is awaited";
  ASSERT_TRUE(protocol.ReadAllDeviceData());
  // The read afterwards finds the mouse's reset stages, 400 and 3200, in place of DistinctState's
  // 1600 and 16000.
  EXPECT_EQ(Config(L"dpi_group0_value"), 400);
  EXPECT_EQ(Config(L"dpi_group5_value"), 3200);

  for (int selector : {1, 4}) {
    mouse->ClearWrittenReports();
    view.ClearCalls();
    protocol.SetResetSelector(selector);
    protocol.RunDeviceTask(DeviceTask::RestoreDefaults);
    // Selectors 1 and 4 send nothing to the mouse but refresh the four pages. Selector 0 does
    // neither.
    EXPECT_TRUE(mouse->WrittenReports().empty());
    EXPECT_EQ(view.Refreshes(), (std::vector<std::string>{"RefreshKeyPage", "RefreshMacroPage",
                                                          "RefreshPerformancePage", "RefreshLightingPage"}));
  }
  protocol.SetResetSelector(0);
  view.ClearCalls();
  protocol.RunDeviceTask(DeviceTask::RestoreDefaults);
  EXPECT_TRUE(view.Refreshes().empty());
}

TEST_F(DeviceProtocolTest, FactoryResetSendsWaitsRereadsAndClosesTheWaitDialog) {
  auto mouse = PlugWiredMouse();
  mouse->SetState(DistinctState());
  const auto start = clock.Elapsed();
  protocol.RunDeviceTask(DeviceTask::FactoryReset);
  const auto written = mouse->WrittenReports();
  ASSERT_GE(written.size(), 2u);
  EXPECT_EQ(written[0], Frame({0x06, 0x0F, 0x01, 0x00, 0x00, 0xFF}));
  EXPECT_EQ(written[1][1], 0x05);
  // The elapsed time is pinned exactly, so an added wait or retry anywhere in the reset and reread
  // changes it.
  EXPECT_EQ(clock.Elapsed() - start, 3000ms + 1000ms);
  EXPECT_EQ(view.Count("CloseWaitDialog"), 1);
  const sim::SimDeviceState factory = sim::SimDeviceState::Factory();
  // The store now holds the simulated factory state rather than DistinctState, which shows the
  // reread stored what the reset left on the mouse.
  EXPECT_EQ(Config(L"report_rate"), factory.report_rate);
  EXPECT_EQ(Config(L"dpi_group1_value"), 800);
  EXPECT_EQ(Config(L"sensor_flag"), factory.sensor_flag);
}

TEST_F(DeviceProtocolTest, InitialReadRunsOncePerRunAndPlugAndModelSwitchReadAgain) {
  // With nothing plugged in, the read fails and leaves the loaded flag unset, so a later
  // InitialRead still reads.
  protocol.RunDeviceTask(DeviceTask::InitialRead);  // nothing plugged in
  EXPECT_FALSE(protocol.DataLoaded());

  auto mouse = PlugWiredMouse();
  mouse->SetState(DistinctState());
  view.ClearCalls();
  protocol.RunDeviceTask(DeviceTask::InitialRead);
  EXPECT_TRUE(protocol.DataLoaded());
  EXPECT_EQ(Config(L"dpi_group0_value"), 1600);
  EXPECT_EQ(view.LastShown().profile, Profile());
  EXPECT_EQ(view.LastShown().profile_name, L"Profile 1");
  EXPECT_EQ(view.Refreshes(), (std::vector<std::string>{"RefreshKeyPage", "RefreshMacroPage", "RefreshPerformancePage",
                                                        "RefreshLightingPage"}));
  mouse->ClearWrittenReports();
  // Once the data is loaded, InitialRead sends nothing.
  protocol.RunDeviceTask(DeviceTask::InitialRead);
  EXPECT_TRUE(mouse->WrittenReports().empty()) << "read once per run";

  // Plug: one second, refresh, read; task 1's body then does nothing.
  const auto start = clock.Elapsed();
  protocol.RunDeviceTask(DeviceTask::AfterPlug);
  EXPECT_GE(clock.Elapsed() - start, 1000ms);
  EXPECT_EQ(Commands(*mouse), (Bytes{0x05, 0x05, 0x07, 0x10, 0x11})) << "the refresh's query, then the read";

  // Clearing the flag lets InitialRead read again, with the same four commands as a first read.
  protocol.ClearDataLoaded();
  mouse->ClearWrittenReports();
  protocol.RunDeviceTask(DeviceTask::InitialRead);
  EXPECT_EQ(Commands(*mouse), (Bytes{0x05, 0x07, 0x10, 0x11}));

  mouse->ClearWrittenReports();
  view.ClearCalls();
  protocol.RunDeviceTask(DeviceTask::AfterModelSwitch);
  EXPECT_EQ(Commands(*mouse), (Bytes{0x05, 0x07, 0x10, 0x11}));
  // The model switch refreshes the performance page before the read, then the four pages after it.
  EXPECT_EQ(view.Refreshes(), (std::vector<std::string>{"RefreshPerformancePage", "RefreshKeyPage", "RefreshMacroPage",
                                                        "RefreshPerformancePage", "RefreshLightingPage"}));
  EXPECT_EQ(protocol.ConnectionByte(), 1);

  // Unplugged: the refresh after half a second finds nothing and reads nothing.
  bus.Unplug(mouse);
  // Unplugging resets the connection byte from 1 to 0.
  protocol.RunDeviceTask(DeviceTask::AfterUnplug);
  EXPECT_FALSE(link.IsPresent());
  EXPECT_EQ(protocol.ConnectionByte(), 0);
}

TEST_F(DeviceProtocolTest, NotificationsOtherThanFaAndForeignStagesAreIgnored) {
  PlugWiredMouse();
  ASSERT_TRUE(protocol.ReadAllDeviceData());
  ClearQueue();
  view.ClearCalls();
  const auto before = StatusValues();
  Report report{};
  report[0] = 0x06;
  // Command 0xFB is not the notification command 0xFA, so the whole report is ignored.
  report[1] = 0xFB;
  report[5] = 2;
  report[6] = 3;
  protocol.HandleNotification(report.data(), kModel);
  report[1] = 0xFA;
  // A stage notification for kModel2 does not touch this model's stored stage.
  protocol.HandleNotification(report.data(), kModel2);  // another model's mouse
  report[6] = 7;
  // Stage 7 lies outside the six stages 0 to 5.
  protocol.HandleNotification(report.data(), kModel);  // no such stage
  report[5] = 0x50;
  report[6] = 4;  // not a host function
  protocol.HandleNotification(report.data(), kModel);
  report[5] = 0x33;
  protocol.HandleNotification(report.data(), kModel);
  // None of the five reports reaches the view, the store or the queue. dpi_index keeps its default
  // of 1.
  EXPECT_TRUE(view.Calls().empty());
  EXPECT_EQ(StatusValues(), before);
  EXPECT_EQ(Config(L"dpi_index"), 1);
  EXPECT_TRUE(link.IsTaskQueueEmpty());
}

TEST_F(DeviceProtocolTest, DpiButtonBatteryAndComingOnline) {
  auto mouse = PlugWiredMouse();
  mouse->SetState(DistinctState());  // stage 4 of 6
  ASSERT_TRUE(protocol.ReadAllDeviceData());
  ClearQueue();
  // Stage 5 is given 16000, so the slider check is 16000 / 50 = 320.
  SetConfig(DpiValueKey(5), 16000);

  mouse->PressDpiButton();  // stage 5
  DeliverNotifications();
  EXPECT_EQ(Config(L"dpi_index"), 5);
  EXPECT_EQ(view.LastShown().dpi_stage, 5);
  EXPECT_EQ(view.LastShown().dpi_slider, 320);
  EXPECT_TRUE(link.IsTaskQueueEmpty()) << "the stage is the mouse's own: nothing to send";
  view.ClearCalls();
  // A notification naming the stage already shown causes no view call.
  mouse->EmitNotification(2, 5);  // the same stage again
  DeliverNotifications();
  EXPECT_TRUE(view.Calls().empty());

  mouse->SetBattery(40, 0);
  DeliverNotifications();
  EXPECT_EQ(view.LastShown().battery_level, 40);
  EXPECT_EQ(view.Find(kModel).battery, 40);
  Report other{};
  other[1] = 0xFA;
  other[5] = 3;
  other[6] = 90;
  other[7] = 1;
  // Byte 5 = 3 marks a battery report, and byte 6 holds the level. A report for kModel2 updates
  // only that model's list entry and not the protocol's own level.
  protocol.HandleNotification(other.data(), kModel2);
  EXPECT_EQ(view.Find(kModel2).battery, 90) << "another model's list entry gets its own level";
  EXPECT_EQ(view.Find(kModel).battery, 40);
  EXPECT_EQ(protocol.BatteryLevel(), 40);

  mouse->ClearWrittenReports();
  // This notification makes the protocol refresh the device and read it again, as the command list
  // shows.
  mouse->EmitNotification(6);
  DeliverNotifications();
  EXPECT_EQ(Commands(*mouse), (Bytes{0x05, 0x05, 0x07, 0x10, 0x11})) << "refresh, then a fresh read";
  // The read's three tasks are queued, followed by one more receiver firmware check.
  EXPECT_EQ(link.QueuedTasks(), (std::vector<DeviceTask>{DeviceTask::ServerCheckReceiverFirmwareSilent, DeviceTask::CatalogCheckReceiverFirmwareSilent, DeviceTask::WriteMacros, DeviceTask::ServerCheckReceiverFirmwareSilent}));
  ClearQueue();

  // A battery report while the mouse counts as unreachable brings it back first.
  link.OnMouseNotReachable(1);
  ASSERT_FALSE(link.IsReachable());
  mouse->ClearWrittenReports();
  mouse->SetBattery(55, 1);
  DeliverNotifications();
  EXPECT_TRUE(link.IsReachable());
  // A status query is the second command, so something is sent before it as the device is brought
  // back.
  EXPECT_EQ(Commands(*mouse).at(1), 0x05);
  EXPECT_EQ(view.LastShown().battery_level, 55);
}

}  // namespace
