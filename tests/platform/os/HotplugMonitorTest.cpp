// Hot-plug: interface paths, folding of event bursts, identities remembered for removals, and
// the udev source on this machine.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/os/HotplugMonitor.h"
#include "platform/os/UdevHotplugSource.h"

namespace {

using namespace std::chrono_literals;
using plat::HotplugDebouncer;
using plat::HotplugRawEvent;
using plat::kHotplugArrival;
using plat::kHotplugRemoveComplete;

// Vendor and product are four uppercase hex digits and the interface two; interface 12 gives
// MI_0C.
TEST(HotplugMonitorTest, InterfacePathsUseUpperCaseHexAndATwoDigitInterface) {
  EXPECT_EQ(plat::BuildInterfacePath({0x7768, 0x6d2e, 1}, "/dev/hidraw3"), "HID#VID_7768&PID_6D2E&MI_01#/dev/hidraw3");
  EXPECT_EQ(plat::BuildInterfacePath({0x00ab, 0x0003, 12}, "/dev/hidraw10"),
            "HID#VID_00AB&PID_0003&MI_0C#/dev/hidraw10");
  // An interface of -1 leaves out the MI part.
  EXPECT_EQ(plat::BuildInterfacePath({0x1A2B, 0x0101, -1}, "/dev/hidraw0"), "HID#VID_1A2B&PID_0101#/dev/hidraw0");
}

TEST(HotplugMonitorTest, HidIdPropertyIsParsedOrRejected) {
  plat::HidNodeIdentity id;
  // The fields are hex and the second and third give vendor and product, so 00007768 gives 0x7768.
  ASSERT_TRUE(plat::ParseHidId("0003:00007768:00006D26", id));
  EXPECT_EQ(id.vendor_id, 0x7768);
  EXPECT_EQ(id.product_id, 0x6D26);
  // Refused: empty or missing fields, non-hex digits, and a vendor of 0x17768 that does not fit in
  // 16 bits.
  for (const char* bad : {"", "0003", "0003:7768", "0003:ZZ:0001", "0003:00017768:0001", "0003::0001"}) {
    EXPECT_FALSE(plat::ParseHidId(bad, id)) << bad;
  }
}

TEST(HotplugMonitorTest, DebouncerFoldsBurstsAndKeepsReplugs) {
  using Clock = std::chrono::steady_clock;
  struct Step {
    plat::UINT code;
    const char* node;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<Step> delivered;
  };
  const plat::UINT A = kHotplugArrival, R = kHotplugRemoveComplete;
  // An arrival followed by a removal cancels out, while a removal followed by an arrival keeps
  // both, so a replug is still seen.
  const Case cases[] = {
      {"one arrival", {{A, "n1"}}, {{A, "n1"}}},
      {"duplicate arrival", {{A, "n1"}, {A, "n1"}}, {{A, "n1"}}},
      {"came and went", {{A, "n1"}, {R, "n1"}}, {}},
      {"re-enumerated", {{R, "n1"}, {A, "n1"}}, {{R, "n1"}, {A, "n1"}}},
      {"re-enumerated then gone", {{R, "n1"}, {A, "n1"}, {R, "n1"}}, {{R, "n1"}}},
      {"two nodes", {{A, "n1"}, {A, "n2"}, {R, "n1"}}, {{A, "n2"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HotplugDebouncer debouncer(100ms);
    // All steps are pushed at t0, so with a 100 ms delay nothing is due at 99 ms and everything is
    // due at 100 ms.
    const Clock::time_point t0{};
    for (const Step& s : c.steps) debouncer.Push({s.code, s.node, std::string("path-") + s.node}, t0);
    EXPECT_TRUE(debouncer.TakeDue(t0 + 99ms).empty());
    std::vector<HotplugDebouncer::Event> due = debouncer.TakeDue(t0 + 100ms);
    ASSERT_EQ(due.size(), c.delivered.size());
    for (std::size_t i = 0; i < due.size(); ++i) {
      EXPECT_EQ(due[i].code, c.delivered[i].code);
      EXPECT_EQ(due[i].devnode, c.delivered[i].node);
      EXPECT_EQ(due[i].path, std::string("path-") + c.delivered[i].node);
    }
    EXPECT_TRUE(debouncer.Empty());
  }
}

TEST(HotplugMonitorTest, DebouncerHoldsEachEventForItsOwnDelay) {
  HotplugDebouncer debouncer(50ms);
  const std::chrono::steady_clock::time_point t0{};
  debouncer.Push({kHotplugArrival, "a", "a"}, t0);
  debouncer.Push({kHotplugArrival, "b", "b"}, t0 + 30ms);
  // Each event is due 50 ms after its own push: a at 50 ms, b at 80 ms, so taking at 60 ms yields
  // only a.
  EXPECT_EQ(debouncer.NextDue(), t0 + 50ms);
  EXPECT_EQ(debouncer.TakeDue(t0 + 60ms).size(), 1u);
  EXPECT_EQ(debouncer.NextDue(), t0 + 80ms);
  EXPECT_EQ(debouncer.TakeDue(t0 + 80ms).size(), 1u);
}

// A source the test drives.
class ScriptedSource : public plat::HotplugEventSource {
 public:
  explicit ScriptedSource(bool works = true) : m_works(works) {}
  bool Start(plat::HotplugRawSink& sink) override {
    if (!m_works) return false;
    // A device present before any Send, with vendor 0x1A2B, product 0x0201 and interface 1; its
    // removal is checked later with only its node.
    sink.OnRawEvent({HotplugRawEvent::Action::Present, "/dev/hidraw4", true, {0x1A2B, 0x0201, 1}});
    m_sink = &sink;
    return true;
  }
  void Stop() override { m_sink = nullptr; }
  void Send(HotplugRawEvent::Action action, const std::string& node, bool withIdentity = false,
            plat::HidNodeIdentity identity = {}) {
    // Does nothing before Start or after Stop, because m_sink is null then.
    if (m_sink != nullptr) m_sink->OnRawEvent({action, node, withIdentity, identity});
  }

 private:
  bool m_works;
  plat::HotplugRawSink* m_sink = nullptr;
};

class RecordingListener : public plat::HotplugListener {
 public:
  // May be called from the monitor's thread, so the call is recorded under the lock and waiters
  // are woken.
  void OnDeviceInterfaceChange(plat::UINT event, const std::string& path) override {
    std::lock_guard<std::mutex> guard(m_lock);
    calls.emplace_back(event, path);
    m_changed.notify_all();
  }
  bool WaitFor(std::size_t n) {
    std::unique_lock<std::mutex> guard(m_lock);
    // Waits up to 10 s for at least n calls and gives false on timeout.
    return m_changed.wait_for(guard, 10s, [&] { return calls.size() >= n; });
  }
  std::vector<std::pair<plat::UINT, std::string>> Calls() {
    std::lock_guard<std::mutex> guard(m_lock);
    return calls;
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_changed;
  std::vector<std::pair<plat::UINT, std::string>> calls;
};

TEST(HotplugMonitorTest, RemovalsAreReportedWithTheIdentityRememberedAtArrival) {
  RecordingListener listener;
  auto source = std::make_unique<ScriptedSource>();
  ScriptedSource* script = source.get();
  // A zero delay lets each event through as soon as it is processed.
  plat::HotplugMonitor monitor(listener, std::move(source), 0ms);
  ASSERT_TRUE(monitor.Start());

  script->Send(HotplugRawEvent::Action::Add, "/dev/hidraw7", true, {0x1A2B, 0x0101, 1});
  // This removal carries no identity; the reported path uses the one remembered from the Present
  // event at start.
  script->Send(HotplugRawEvent::Action::Remove, "/dev/hidraw4");  // present before the start
  ASSERT_TRUE(listener.WaitFor(2));
  script->Send(HotplugRawEvent::Action::Remove, "/dev/hidraw7");
  // A node never seen is reported by its node name alone.
  script->Send(HotplugRawEvent::Action::Remove, "/dev/hidraw9");  // never seen: its node only
  ASSERT_TRUE(listener.WaitFor(4));
  monitor.Stop();

  const std::vector<std::pair<plat::UINT, std::string>> expected = {
      {kHotplugArrival, "HID#VID_1A2B&PID_0101&MI_01#/dev/hidraw7"},
      {kHotplugRemoveComplete, "HID#VID_1A2B&PID_0201&MI_01#/dev/hidraw4"},
      {kHotplugRemoveComplete, "HID#VID_1A2B&PID_0101&MI_01#/dev/hidraw7"},
      {kHotplugRemoveComplete, "/dev/hidraw9"},
  };
  EXPECT_EQ(listener.Calls(), expected);
  plat::HidNodeIdentity identity;
  // The identity is forgotten once the removal has been reported.
  EXPECT_FALSE(monitor.KnownIdentity("/dev/hidraw7", identity));

  script->Send(HotplugRawEvent::Action::Add, "/dev/hidraw7", true, {0x1A2B, 0x0101, 1});
  EXPECT_EQ(listener.Calls().size(), 4u);  // stopped: nothing more
}

TEST(HotplugMonitorTest, HeldEventsAreDroppedOnStopAndAFailingSourceIsReported) {
  RecordingListener listener;
  auto source = std::make_unique<ScriptedSource>();
  ScriptedSource* script = source.get();
  // A 60-second hold keeps the arrival waiting, so Stop must drop it unreported.
  plat::HotplugMonitor monitor(listener, std::move(source), 60s);
  ASSERT_TRUE(monitor.Start());
  script->Send(HotplugRawEvent::Action::Add, "/dev/hidraw7", true, {0x1A2B, 0x0101, 1});
  monitor.Stop();
  EXPECT_TRUE(listener.Calls().empty());

  RecordingListener other;
  plat::HotplugMonitor broken(other, std::make_unique<ScriptedSource>(false), 0ms);
  // A source that fails to start makes Start give false.
  EXPECT_FALSE(broken.Start());
}

TEST(HotplugMonitorTest, UdevSourceStartsAndStopsOnThisMachine) {
  // Machines without udevd (containers, CI) may refuse the netlink socket: then Start is false
  // and nothing runs; either way Stop returns.
  RecordingListener listener;
  plat::HotplugMonitor monitor(listener);
  bool started = monitor.Start();
  monitor.Stop();
  SUCCEED() << (started ? "udev monitor ran" : "no udev netlink here");
}

}  // namespace
