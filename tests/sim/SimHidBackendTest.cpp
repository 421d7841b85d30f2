// The simulated bus: enumeration as hidraw lists it, opening, stale handles after a replug,
// and hot-plug events through the platform's monitor.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>

#include "sim/SimHidBackend.h"
#include "sim/SimHotplugSource.h"

namespace {

using namespace std::chrono_literals;
using sim::SimDevice;

// A wired mouse shows as five entries over three nodes, hidraw0 to hidraw2, so some nodes carry
// more than one collection; each entry has the release number set beforehand and the path NodePath
// gives for its interface number.
TEST(SimHidBackendTest, EnumerationListsEveryCollectionWithItsNode) {
  sim::SimHidBackend bus;
  auto mouse = SimDevice::WiredMouse(0x1A2B, 0x0101);
  mouse->SetReleaseNumber(0x0109);
  bus.Plug(mouse);

  std::vector<HidDeviceInfo> list = bus.Enumerate();
  ASSERT_EQ(list.size(), 5u);
  std::set<std::string> nodes;
  for (const HidDeviceInfo& e : list) {
    nodes.insert(e.path);
    EXPECT_EQ(e.vendor_id, 0x1A2B);
    EXPECT_EQ(e.product_id, 0x0101);
    EXPECT_EQ(e.release_number, 0x0109);
    EXPECT_EQ(e.path, bus.NodePath(*mouse, e.interface_number));
  }
  EXPECT_EQ(nodes, (std::set<std::string>{"sim/hidraw0", "sim/hidraw1", "sim/hidraw2"}));
  int commandEntries = 0;
  // Exactly one entry has usage page 0xFFB2 and usage 1, on interface 1, and its node is the
  // command node; InterfacePath wraps a node in the HID#VID_&PID_&MI_ form.
  for (const HidDeviceInfo& e : list) {
    if (e.usage_page == 0xFFB2 && e.usage == 1) {
      ++commandEntries;
      EXPECT_EQ(e.path, bus.CommandNodePath(*mouse));
      EXPECT_EQ(e.interface_number, 1);
    }
  }
  EXPECT_EQ(commandEntries, 1);
  EXPECT_EQ(bus.InterfacePath(*mouse, 1), "HID#VID_1A2B&PID_0101&MI_01#sim/hidraw1");
}

// Nodes are numbered across the bus: the receiver follows the mouse's three and its command node
// is hidraw4; after an unplug the mouse has no command node, and plugged again it takes hidraw0 to
// hidraw2 back, listed first though plugged last.
TEST(SimHidBackendTest, NodesTakeTheLowestFreeNumber) {
  sim::SimHidBackend bus;
  auto first = SimDevice::WiredMouse(0x1A2B, 0x0101);
  auto second = SimDevice::Receiver(0x1A2B, 0x0201);
  bus.Plug(first);
  bus.Plug(second);
  EXPECT_EQ(bus.CommandNodePath(*second), "sim/hidraw4");
  bus.Unplug(first);
  EXPECT_EQ(bus.CommandNodePath(*first), "");
  bus.Plug(first);
  EXPECT_EQ(bus.CommandNodePath(*first), "sim/hidraw1");
  EXPECT_EQ(bus.Enumerate().front().path, "sim/hidraw0");
}

// Open fails with NotFound on an empty bus and PermissionDenied while access is refused; a handle
// from before an unplug and replug fails both calls with -1 though the same device is back, a new
// one works, and MostOpenHandles keeps the peak of 2 after both are released.
TEST(SimHidBackendTest, OpeningReportsWhyItFailedAndOldHandlesDieWithTheirPlug) {
  sim::SimHidBackend bus;
  auto mouse = SimDevice::WiredMouse(0x1A2B, 0x0101);
  HidOpenStatus status = HidOpenStatus::Opened;
  EXPECT_EQ(bus.OpenPath("sim/hidraw1", &status), nullptr);
  EXPECT_EQ(status, HidOpenStatus::NotFound);

  bus.Plug(mouse);
  mouse->SetAccessDenied(true);
  EXPECT_EQ(bus.OpenPath(bus.CommandNodePath(*mouse), &status), nullptr);
  EXPECT_EQ(status, HidOpenStatus::PermissionDenied);
  mouse->SetAccessDenied(false);

  auto old = bus.OpenPath(bus.CommandNodePath(*mouse), &status);
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(mouse->OpenHandles(1), 1);
  bus.Unplug(mouse);
  bus.Plug(mouse);
  unsigned char report[64] = {0x06, 0x05};
  EXPECT_EQ(old->Write(report, 64), -1);
  EXPECT_EQ(old->ReadTimeout(report, 64, 0), -1);
  auto fresh = bus.OpenPath(bus.CommandNodePath(*mouse), &status);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->Write(report, 64), 64);
  EXPECT_EQ(mouse->MostOpenHandles(1), 2);
  old.reset();
  fresh.reset();
  EXPECT_EQ(mouse->OpenHandles(1), 0);
}

// Hotplug calls may arrive on the monitor's thread: the mutex guards the list, the condition
// variable wakes WaitFor, which gives false if ten seconds pass before n calls, and Calls hands
// back a copy.
class RecordingListener : public plat::HotplugListener {
 public:
  void OnDeviceInterfaceChange(plat::UINT event, const std::string& path) override {
    std::lock_guard<std::mutex> guard(m_lock);
    m_calls.emplace_back(event, path);
    m_changed.notify_all();
  }
  bool WaitFor(std::size_t n) {
    std::unique_lock<std::mutex> guard(m_lock);
    return m_changed.wait_for(guard, 10s, [&] { return m_calls.size() >= n; });
  }
  std::vector<std::pair<plat::UINT, std::string>> Calls() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_calls;
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_changed;
  std::vector<std::pair<plat::UINT, std::string>> m_calls;
};

// The receiver plugged before Start brings no arrival; the mouse brings one arrival per interface,
// named by InterfacePath, and removing the receiver brings its three removals; the unplug after
// Stop adds nothing, so exactly six calls are expected.
TEST(SimHidBackendTest, PlugAndUnplugReachTheHotplugListenerAsRealDevicesDo) {
  sim::SimHidBackend bus;
  auto before = SimDevice::Receiver(0x1A2B, 0x0201);
  bus.Plug(before);  // present when the monitor starts
  RecordingListener listener;
  plat::HotplugMonitor monitor(listener, std::make_unique<sim::SimHotplugSource>(bus), 0ms);
  ASSERT_TRUE(monitor.Start());

  auto mouse = SimDevice::WiredMouse(0x1A2B, 0x0101);
  bus.Plug(mouse);
  ASSERT_TRUE(listener.WaitFor(3));
  bus.Unplug(before);  // the removal carries no identity: the monitor remembers it
  ASSERT_TRUE(listener.WaitFor(6));
  monitor.Stop();
  bus.Unplug(mouse);

  const std::vector<std::pair<plat::UINT, std::string>> expected = {
      {plat::kHotplugArrival, "HID#VID_1A2B&PID_0101&MI_00#sim/hidraw3"},
      {plat::kHotplugArrival, "HID#VID_1A2B&PID_0101&MI_01#sim/hidraw4"},
      {plat::kHotplugArrival, "HID#VID_1A2B&PID_0101&MI_02#sim/hidraw5"},
      {plat::kHotplugRemoveComplete, "HID#VID_1A2B&PID_0201&MI_00#sim/hidraw0"},
      {plat::kHotplugRemoveComplete, "HID#VID_1A2B&PID_0201&MI_01#sim/hidraw1"},
      {plat::kHotplugRemoveComplete, "HID#VID_1A2B&PID_0201&MI_02#sim/hidraw2"},
  };
  EXPECT_EQ(listener.Calls(), expected);
}

}  // namespace
