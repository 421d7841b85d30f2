// From the store to the simulated mouse and back, with the device worker on its own thread as
// the main window runs it: a setting stored and its task queued, the mouse's DPI button, a
// freshly plugged mouse, and writing everything followed by a read.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "keys/KeyAssignment.h"
#include "platform/os/Clock.h"
#include "store/ConfigDefaults.h"
#include "tests/device/ProtocolFixture.h"

namespace {

using namespace device_test;
using namespace std::chrono_literals;

// Both test classes inherit this struct before ProtocolFixture, and C++ constructs base classes in
// declaration order. So the manual clock is installed before the fixture is built and is removed
// only after the fixture is gone.
struct TestClock {
  plat::ManualClock clock;
  plat::ScopedClock scoped{clock};
};

class DeviceProtocolEndToEndTest : public ::testing::Test, protected TestClock, protected ProtocolFixture {
 protected:
  // Waits (in real time, for the worker thread) until the condition holds.
  static bool WaitFor(const std::function<bool()>& condition) {
    // The deadline uses std::chrono::steady_clock rather than the installed manual clock. The
    // worker thread does real work, and a manual clock would never move the deadline.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }
  // An empty queue is waited for after the awaited effect has been seen. That way, tasks the first
  // one queued have also drained before the test checks the store or talks to the device itself.
  bool WaitForIdleWorker() {
    return WaitFor([&] { return link.IsTaskQueueEmpty(); });
  }
};

TEST_F(DeviceProtocolEndToEndTest, StoredReportRateReachesTheMouse) {
  auto mouse = PlugWiredMouse();
  // The worker starts before the setting is stored and its task queued. This is the order the main
  // window uses.
  ASSERT_TRUE(link.StartWorker());
  SetConfig(L"report_rate", 3);
  link.QueueDeviceTask(DeviceTask::WriteReportRate);
  // Byte 5 holds the item the task writes, and the stored value 3 follows it in byte 6.
  const auto expected = Frame({0x06, 0x13, 0x02, 0x00, 0x00, 0x02, 0x03});
  // Every written report is searched, not only the last one, because the worker may send other
  // reports before or after this one.
  ASSERT_TRUE(WaitFor([&] {
    for (const auto& r : mouse->WrittenReports()) {
      if (r == expected) return true;
    }
    return false;
  }));
  // The queue is drained before the test thread sends its own status query. Otherwise the test's
  // command could interleave with the worker's and take the worker's reply.
  ASSERT_TRUE(WaitForIdleWorker());
  Report status = MakeCommand(0x05);
  ASSERT_TRUE(manager.SendCommand(status, true));
  // A reply that repeats the command byte 0x05 shows that byte 30 comes from a status block.
  EXPECT_EQ(status[1], 0x05);
  EXPECT_EQ(status[30], 3) << "the mouse now reports 1000 Hz";
}

TEST_F(DeviceProtocolEndToEndTest, DpiButtonMovesTheStoredStageWithoutATask) {
  auto mouse = PlugWiredMouse();
  // The read runs on the test thread before the worker exists, so the protocol knows the current
  // stage when the button is pressed.
  protocol.RunDeviceTask(DeviceTask::InitialRead);
  ASSERT_TRUE(protocol.DataLoaded());
  ASSERT_TRUE(link.StartWorker());
  ASSERT_TRUE(WaitForIdleWorker());  // the firmware checks and the macro image queued by the read
  // Both records are cleared so that the later checks see only what the button press causes.
  mouse->ClearWrittenReports();
  view.ClearCalls();

  // The next stage wraps around the count. For example, index 5 of 6 gives (5 + 1) % 6 = 0.
  const int stage = (mouse->State().dpi_index + 1) % mouse->State().dpi_count;
  mouse->PressDpiButton();
  // The worker handles the notification on its own thread, so the test waits for the view call
  // instead of checking right away.
  ASSERT_TRUE(WaitFor([&] { return view.Count("ShowDpiStage") == 1; }));
  EXPECT_EQ(Config(L"dpi_index"), stage);
  EXPECT_EQ(view.LastShown().dpi_stage, stage);
  // The slider shows the stored DPI divided by 50. For example, 1600 shows as 32.
  EXPECT_EQ(view.LastShown().dpi_slider, Config(DpiValueKey(stage)) / 50);
  // The worker is stopped before the queue and the written reports are checked, so no later turn
  // can add to them.
  link.StopWorker();
  EXPECT_TRUE(link.IsTaskQueueEmpty());
  EXPECT_TRUE(mouse->WrittenReports().empty()) << "nothing is sent back to the mouse";
}

TEST_F(DeviceProtocolEndToEndTest, FreshlyPluggedMouseIsReadIntoTheActiveProfile) {
  link.SetDeviceState();
  ASSERT_FALSE(link.IsPresent());
  ASSERT_TRUE(link.StartWorker());
  link.QueueDeviceTask(DeviceTask::InitialRead);  // at start: nothing to read yet
  ASSERT_TRUE(WaitForIdleWorker());
  EXPECT_FALSE(protocol.DataLoaded());

  auto mouse = sim::SimDevice::WiredMouse(kVid, kWiredPid);
  sim::SimDeviceState s = mouse->State();
  // Each raw stage value maps to (raw + 1) × 50. So 0x1F = 31 gives 1600, 39 gives 2000, and 119
  // gives 6000, which is the list checked below.
  s.dpi_raw = {0x001F, 39, 59, 79, 99, 119};
  s.report_rate = 0;
  s.deep_sleep = 1200;
  mouse->SetState(s);
  bus.Plug(mouse);
  link.QueueDeviceTask(DeviceTask::AfterPlug);  // what the arrival of its interface queues
  // The loaded flag shows that the plug task read the mouse. The second wait lets the tasks queued
  // by that read finish.
  ASSERT_TRUE(WaitFor([&] { return protocol.DataLoaded(); }));
  ASSERT_TRUE(WaitForIdleWorker());
  EXPECT_TRUE(link.IsReachable());
  const int expected[] = {1600, 2000, 3000, 4000, 5000, 6000};
  for (int stage = 0; stage < 6; ++stage) EXPECT_EQ(Config(DpiValueKey(stage)), expected[stage]);
  EXPECT_EQ(Config(L"report_rate"), 0);
  EXPECT_EQ(Config(L"deep_sleep"), 1200);
  EXPECT_EQ(view.LastShown().mouse_version, L"Mouse firmware: 1.0.10");
  EXPECT_EQ(mouse->State().macro_image.size(), 64u) << "the read queued the (empty) macro image";
}

TEST_F(DeviceProtocolEndToEndTest, WriteEverythingAndReadBackAgree) {
  auto mouse = PlugWiredMouse();
  ASSERT_TRUE(link.StartWorker());
  const int dpis[] = {500, 1000, 1500, 2500, 3500, 6400};
  for (int stage = 0; stage < 6; ++stage) SetConfig(DpiValueKey(stage), dpis[stage]);
  SetConfig(L"dpi_count", 6);
  // Stage 3 of 6 is expected back as the mouse's own index after the write.
  SetConfig(L"dpi_index", 3);
  SetConfig(L"report_rate", 1);
  SetConfig(L"sensor_flag", 5);
  SetConfig(L"button_respondtime", 9);
  SetConfig(L"light_sleep", 30);
  SetConfig(L"deep_sleep", 7200);
  store.SaveKeyMacro(*MultimediaAssignment(Profile(), 5, 2));
  link.QueueDeviceTask(DeviceTask::WriteAll);
  link.QueueDeviceTask(DeviceTask::AfterModelSwitch);  // a read, as after a model switch
  // The refreshes after the model-switch read end with the lighting page, so seeing that refresh
  // means the read has stored its values.
  ASSERT_TRUE(WaitFor([&] { return view.Count("RefreshLightingPage") >= 1; }));
  ASSERT_TRUE(WaitForIdleWorker());
  link.StopWorker();

  // Every DPI here is a multiple of 50, so each one survives the raw round trip unchanged.
  for (int stage = 0; stage < 6; ++stage) EXPECT_EQ(Config(DpiValueKey(stage)), dpis[stage]) << stage;
  EXPECT_EQ(Config(L"report_rate"), 1);
  EXPECT_EQ(Config(L"sensor_flag"), 5);
  EXPECT_EQ(Config(L"button_respondtime"), 9);
  EXPECT_EQ(Config(L"light_sleep"), 30);
  EXPECT_EQ(Config(L"deep_sleep"), 7200);
  const sim::SimDeviceState s = mouse->State();
  EXPECT_EQ(s.dpi_index, 3);
  EXPECT_EQ(s.dpi_count, 6);
  EXPECT_EQ(s.report_rate, 1);
  // Key 5 carries the multimedia assignment saved before the write.
  EXPECT_EQ(s.key_codes[5], (KeyCode{0x30, 0xCD, 0x00, 0x00}));
}

}  // namespace
