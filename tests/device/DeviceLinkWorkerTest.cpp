// The device worker on its own thread: tasks queued from two threads at once all run, each
// thread's in its order; the idle worker picks notifications up from a simulated mouse; a
// refresh on the UI thread and the worker's polls share the devices safely; an idle worker
// sleeps without timed reads and still sends a queued task and handles a notification.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "device/DeviceLink.h"
#include "platform/os/Clock.h"
#include "sim/SimHidBackend.h"
#include "tests/device/DeviceTestIds.h"
#include "tests/device/RecordingDeviceView.h"
#include "tests/support/TempDir.h"

namespace {

using namespace device_test;
using namespace std::chrono_literals;

class WaitingRunner : public DeviceTaskRunner {
 public:
  // With a manager, every task sends a status command to the mouse and waits for its reply.
  explicit WaitingRunner(DeviceManager* sender = nullptr) : m_sender(sender) {}
  void RunDeviceTask(DeviceTask task) override {
    if (m_sender != nullptr) {
      unsigned char report[kReportLength] = {0x06, 0x05};
      m_sender->SendCommand(report, true);
    }
    std::lock_guard<std::mutex> guard(m_lock);
    m_codes.push_back(TaskCode(task));
    m_changed.notify_all();
  }
  void HandleNotification(const unsigned char* report, int devType) override {
    std::lock_guard<std::mutex> guard(m_lock);
    if (report[1] == 0xFA) m_notifications.emplace_back(report[5], devType);
    m_changed.notify_all();
  }
  bool WaitForCodes(std::size_t n) {
    std::unique_lock<std::mutex> guard(m_lock);
    return m_changed.wait_for(guard, 20s, [&] { return m_codes.size() >= n; });
  }
  bool WaitForNotifications(std::size_t n) {
    std::unique_lock<std::mutex> guard(m_lock);
    return m_changed.wait_for(guard, 20s, [&] { return m_notifications.size() >= n; });
  }
  std::vector<int> Codes() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_codes;
  }
  std::vector<std::pair<int, int>> Notifications() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_notifications;
  }

 private:
  DeviceManager* m_sender;
  std::mutex m_lock;
  std::condition_variable m_changed;
  std::vector<int> m_codes;
  std::vector<std::pair<int, int>> m_notifications;
};

class DeviceLinkWorkerTest : public ::testing::Test {
 protected:
  DeviceLinkWorkerTest() {
    manager.SetBackend(&bus);
    RegisterModels(manager);
    view.AddDevice(kModel);
    link.SetTaskRunner(&runner);
  }
  ~DeviceLinkWorkerTest() override {
    link.StopWorker();
    manager.SetBackend(nullptr);
  }

  testing_support::TempDir config;
  testing_support::ScopedEnv configHome{"XDG_CONFIG_HOME", config.Path().string()};
  sim::SimHidBackend bus;
  DeviceManager manager;
  RecordingDeviceView view;
  WaitingRunner runner{&manager};
  DeviceLink link{view, manager};
};

// Waits (in real time, for an event, not to measure) until the worker went into its idle wait
// `n` times in all.
bool WaitForIdleWaits(const DeviceLink& link, std::uint64_t n) {
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (link.IdleWaits() < n) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

TEST_F(DeviceLinkWorkerTest, TasksQueuedFromTwoThreadsAllRunInTheirOrder) {
  ASSERT_TRUE(link.StartWorker());
  constexpr int kEach = 150;
  auto queue = [&](int base) {
    for (int i = 0; i < kEach; ++i) link.QueueDeviceTask(DeviceTask{base + i});
  };
  std::thread ui(queue, 1000);
  queue(5000);
  ui.join();
  ASSERT_TRUE(runner.WaitForCodes(2 * kEach));
  link.StopWorker();

  std::vector<int> codes = runner.Codes();
  ASSERT_EQ(codes.size(), static_cast<std::size_t>(2 * kEach));
  int nextUi = 1000, nextWorker = 5000;
  for (int code : codes) {
    if (code < 5000) {
      EXPECT_EQ(code, nextUi++);
    } else {
      EXPECT_EQ(code, nextWorker++);
    }
  }
  EXPECT_TRUE(link.IsTaskQueueEmpty());
}

TEST_F(DeviceLinkWorkerTest, IdleWorkerHandsOnNotificationsOfTheSimulatedMouse) {
  auto mouse = sim::SimDevice::WiredMouse(kVid, kWiredPid);
  bus.Plug(mouse);
  ASSERT_EQ(link.SetDeviceState(), 1);
  ASSERT_TRUE(link.IsPresent());
  ASSERT_TRUE(link.StartWorker());

  mouse->PressDpiButton();
  ASSERT_TRUE(runner.WaitForNotifications(1));
  mouse->SetBattery(30, 1);
  ASSERT_TRUE(runner.WaitForNotifications(2));
  EXPECT_EQ(runner.Notifications()[0], std::make_pair(2, kModel));
  EXPECT_EQ(runner.Notifications()[1], std::make_pair(3, kModel));
}

// On the test clock every timed read or pause of the device side moves the clock at once: an
// idle worker that polled would move it and come round again and again.  The worker must sleep
// with the clock standing still and wake only for the task or the report.
TEST_F(DeviceLinkWorkerTest, IdleWorkerSleepsYetSendsAQueuedTaskAndHandlesANotification) {
  plat::ManualClock clock;
  plat::ScopedClock useClock(clock);
  auto mouse = sim::SimDevice::WiredMouse(kVid, kWiredPid);
  bus.Plug(mouse);
  ASSERT_EQ(link.SetDeviceState(), 1);
  ASSERT_TRUE(link.IsPresent());
  ASSERT_TRUE(link.StartWorker());
  // The first wait may return at once for the refresh before the start; the second is idle.
  ASSERT_TRUE(WaitForIdleWaits(link, 2));
  const auto idleClock = clock.Elapsed();
  const std::uint64_t idleWaits = link.IdleWaits();
  const std::uint64_t writes = mouse->WriteCount();

  link.QueueDeviceTask(DeviceTask::WriteDpi);
  ASSERT_TRUE(mouse->WaitForWriteCount(writes + 1, 20s));
  ASSERT_TRUE(runner.WaitForCodes(1));
  ASSERT_TRUE(WaitForIdleWaits(link, idleWaits + 1));

  mouse->PressDpiButton();
  ASSERT_TRUE(runner.WaitForNotifications(1));
  EXPECT_EQ(runner.Notifications()[0], std::make_pair(2, kModel));
  ASSERT_TRUE(WaitForIdleWaits(link, idleWaits + 2));

  EXPECT_EQ(clock.Elapsed(), idleClock);
  // One wait per wake-up (the command's reply may add one); a polling worker adds thousands.
  EXPECT_LE(link.IdleWaits(), idleWaits + 4);
  EXPECT_EQ(mouse->WriteCount(), writes + 1);
}

// A refresh on the UI thread while the worker sleeps with nothing open: the worker listens to
// the devices the refresh opened.
TEST_F(DeviceLinkWorkerTest, IdleWorkerListensToDevicesARefreshOnTheUiThreadOpened) {
  plat::ManualClock clock;
  plat::ScopedClock useClock(clock);
  ASSERT_TRUE(link.StartWorker());
  ASSERT_TRUE(WaitForIdleWaits(link, 1));

  auto mouse = sim::SimDevice::WiredMouse(kVid, kWiredPid);
  bus.Plug(mouse);
  ASSERT_EQ(link.SetDeviceState(), 1);
  mouse->SetBattery(30, 1);
  ASSERT_TRUE(runner.WaitForNotifications(1));
  EXPECT_EQ(runner.Notifications()[0], std::make_pair(3, kModel));

  // Unplugged while it sleeps: the worker finds the device gone instead of spinning on it.
  const std::uint64_t waits = link.IdleWaits();
  bus.Unplug(mouse);
  ASSERT_TRUE(WaitForIdleWaits(link, waits + 1));
  link.QueueDeviceTask(DeviceTask::WriteDpi);
  ASSERT_TRUE(runner.WaitForCodes(1));
  ASSERT_TRUE(WaitForIdleWaits(link, waits + 2));
  EXPECT_LE(link.IdleWaits(), waits + 5);
}

TEST_F(DeviceLinkWorkerTest, RefreshesOnTheUiThreadWhileTheWorkerPollsAndThePlugFlaps) {
  auto mouse = sim::SimDevice::WiredMouse(kVid, kWiredPid);
  auto receiver = sim::SimDevice::Receiver(kVid, kReceiverPid);
  bus.Plug(mouse);
  bus.Plug(receiver);
  link.SetDeviceState();
  ASSERT_TRUE(link.StartWorker());

  std::thread plugger([&] {
    for (int i = 0; i < 20; ++i) {
      bus.Unplug(i % 2 == 0 ? mouse : receiver);
      std::this_thread::sleep_for(1ms);
      bus.Plug(i % 2 == 0 ? mouse : receiver);
    }
  });
  for (int i = 0; i < 10; ++i) {
    link.SetCurDeviceType();
    link.QueueDeviceTask(DeviceTask::AfterModelSwitch);
  }
  plugger.join();
  ASSERT_TRUE(runner.WaitForCodes(10));
  link.StopWorker();

  link.SetDeviceState();
  EXPECT_EQ(manager.OpenDeviceCount(), 2);
  EXPECT_EQ(manager.GetCurrentDevMode(), 0);
  EXPECT_EQ(mouse->MostOpenHandles(1), 1);
  EXPECT_EQ(receiver->MostOpenHandles(1), 1);
}

}  // namespace
