// Every device task that sends, against a mouse that misbehaves in each way a real one can: it
// stays silent, answers garbage, drops off the bus in the middle of a task, or is unplugged.
// On the test clock: no crash, no wait beyond one unanswered command plus the task's own pauses,
// the store unchanged by the fault, and the mouse read again (with what was stored meanwhile)
// once it is back.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <tuple>
#include <vector>

#include "platform/os/Clock.h"
#include "store/ConfigDefaults.h"
#include "tests/device/ProtocolFixture.h"

namespace {

using namespace device_test;
using namespace std::chrono_literals;

enum class Fault { Silent, Garbage, DropOff, Unplug };

const char* FaultName(Fault fault) {
  switch (fault) {
    case Fault::Silent: return "Silent";
    case Fault::Garbage: return "Garbage";
    case Fault::DropOff: return "DropOff";
    case Fault::Unplug: return "Unplug";
  }
  return "?";
}

// One unanswered command: 10 reads of 100 ms, each followed by a 10 ms pause.
constexpr auto kOneUnansweredCommand = 1100ms;

// The pauses a task takes whatever the device does.
std::chrono::milliseconds OwnPauses(DeviceTask task) {
  switch (task) {
    case DeviceTask::WriteAll: return 1000ms;         // after writing everything, with lighting
    case DeviceTask::FactoryReset: return 4000ms;     // 3000 ms reset, two 500 ms dialog pauses
    default: return 0ms;
  }
}

struct TestClock {
  plat::ManualClock clock;
  plat::ScopedClock scoped{clock};
};

class DeviceFaultMatrixTest : public ::testing::TestWithParam<std::tuple<DeviceTask, Fault>>,
                              protected TestClock,
                              protected ProtocolFixture {
 protected:
  std::vector<std::pair<std::wstring, int>> StoredSettings() {
    std::vector<std::pair<std::wstring, int>> out;
    for (int stage = 0; stage < 6; ++stage) out.emplace_back(DpiValueKey(stage), Config(DpiValueKey(stage)));
    for (const wchar_t* key : {L"dpi_count", L"dpi_index", L"report_rate", L"scroll_flag", L"liftoff_height",
                               L"sensor_flag", L"highspeed_mode", L"button_respondtime", L"light_sleep",
                               L"deep_sleep"}) {
      out.emplace_back(key, Config(key));
    }
    return out;
  }
  void Drain() {
    for (int turn = 0; turn < 100 && !link.IsTaskQueueEmpty(); ++turn) link.WorkerTurn();
    EXPECT_TRUE(link.IsTaskQueueEmpty()) << "the worker keeps finding work";
  }
  bool WroteStatusRead(const sim::SimDevice& mouse) {
    for (const auto& r : mouse.WrittenReports()) {
      if (r[1] == 0x05) return true;
    }
    return false;
  }
};

TEST_P(DeviceFaultMatrixTest, NoHangNothingLostAndReadAgainOnReturn) {
  const auto [task, fault] = GetParam();
  auto mouse = PlugWiredMouse();
  link.QueueDeviceTask(DeviceTask::InitialRead);
  Drain();
  ASSERT_TRUE(link.IsReachable());
  // The user's latest change: stored first, as always.
  SetConfig(L"report_rate", mouse->State().report_rate == 3 ? 2 : 3);
  const int chosenRate = Config(L"report_rate");
  const auto stored = StoredSettings();
  protocol.SetResetSelector(DeviceProtocol::kResetDpiPage);

  switch (fault) {
    case Fault::Silent: mouse->SetSilent(true); break;
    case Fault::Garbage: mouse->SetGarbageReplies(true); break;
    case Fault::DropOff: mouse->DropOffAfterWrites(1); break;
    case Fault::Unplug: bus.Unplug(mouse); break;
  }

  // The task itself: at most one command waits for its answer.
  link.QueueDeviceTask(task);
  const auto start = clock.Elapsed();
  link.WorkerTurn();
  EXPECT_LE(clock.Elapsed() - start, kOneUnansweredCommand + OwnPauses(task) + 100ms);
  // Whatever it queued (a refresh to find the device again) ends too.
  Drain();
  EXPECT_EQ(StoredSettings(), stored) << "the fault changed the store";
  // Garbage is an answer; restoring the DPI defaults awaits none, so its task cannot notice.
  const bool noticed = fault != Fault::Garbage && task != DeviceTask::RestoreDefaults;
  if (noticed) {
    EXPECT_FALSE(link.IsReachable());
  }

  // The mouse is back (or behaves again) and is plugged in afresh.
  mouse->SetSilent(false);
  mouse->SetGarbageReplies(false);
  mouse->DropOffAfterWrites(0);
  if (!mouse->IsPlugged()) bus.Plug(mouse);
  mouse->ClearWrittenReports();
  link.QueueDeviceTask(DeviceTask::AfterPlug);
  Drain();
  EXPECT_TRUE(link.IsReachable());
  EXPECT_TRUE(WroteStatusRead(*mouse)) << "the mouse was not read again";
  if (noticed && task != DeviceTask::AfterModelSwitch) {
    // What the user chose while the mouse did not answer is on the mouse and still stored.
    EXPECT_EQ(mouse->State().report_rate, chosenRate);
    EXPECT_EQ(Config(L"report_rate"), chosenRate);
  }
}

const DeviceTask kSendingTasks[] = {
    DeviceTask::AfterModelSwitch, DeviceTask::WriteAll,       DeviceTask::WriteMacros,     DeviceTask::WriteKeys,
    DeviceTask::WriteDpi,         DeviceTask::WriteReportRate, DeviceTask::WriteSensor,    DeviceTask::WriteDebounce,
    DeviceTask::WriteScroll,      DeviceTask::WriteLiftOff,   DeviceTask::WriteHighSpeed,  DeviceTask::WriteSleep,
    DeviceTask::RestoreDefaults,  DeviceTask::FactoryReset,
};

INSTANTIATE_TEST_SUITE_P(
    EveryTaskAndFault, DeviceFaultMatrixTest,
    ::testing::Combine(::testing::ValuesIn(kSendingTasks),
                       ::testing::Values(Fault::Silent, Fault::Garbage, Fault::DropOff, Fault::Unplug)),
    [](const ::testing::TestParamInfo<std::tuple<DeviceTask, Fault>>& param) {
      return "Task" + std::to_string(TaskCode(std::get<0>(param.param))) + FaultName(std::get<1>(param.param));
    });

}  // namespace
