// Hot-plug matching against the shipped catalog: which arrivals and removals queue a refresh,
// and the whole road from a simulated plug through the udev-like monitor and WM_DEVICECHANGE on
// a headless window to the task queue.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "device/DeviceCatalog.h"
#include "device/DeviceLink.h"
#include "platform/os/HotplugBroadcaster.h"
#include "platform/os/TextConvert.h"
#include "platform/window/Backend.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "platform/window/WindowStyles.h"
#include "sim/SimHidBackend.h"
#include "sim/SimHotplugSource.h"
#include "tests/device/RecordingDeviceView.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;
using device_test::RecordingDeviceView;
using sim::MouseLink;
using sim::SimDevice;

// The shipped catalog's first model, by cable and through its receiver.
constexpr std::uint16_t kVendor = 0x7A3C;
// Product ids of the shipped catalog's first model: by cable, and through its receiver.
constexpr std::uint16_t kWired = 0x1101;
constexpr std::uint16_t kReceiver = 0x1201;

class HotplugMatchTest : public ::testing::Test {
 protected:
  // A subclass passes its own program folder. The catalog gets the manager, which is built before
  // it because it is declared earlier.
  explicit HotplugMatchTest(std::wstring programFolder = plat::FromUtf8(ORVEK_PROGRAM_DIR))
      : catalog(CatalogOutputs{nullptr, &manager, nullptr}, std::move(programFolder)) {
    // The manager must use the simulated bus before anything enumerates. Each catalog model is
    // added to the view so the link can select it.
    manager.SetBackend(&bus);
    catalog.LoadCatalog();
    for (const ModelEntry& model : catalog.Models()) view.AddDevice(model.dev_type);
    link.SetCatalog(&catalog);
  }
  // The destructor body runs before members are destroyed, so the manager lets go of bus while bus
  // still exists.
  ~HotplugMatchTest() override { manager.SetBackend(nullptr); }

  // Returns the device so a test can plug and keep it in one step.
  std::shared_ptr<SimDevice> Plug(std::shared_ptr<SimDevice> device) {
    bus.Plug(device);
    return device;
  }

  testing_support::TempDir config;
  testing_support::ScopedEnv configHome{"XDG_CONFIG_HOME", config.Path().string()};
  // The code under test reads this manual clock for the fixture's lifetime.
  plat::ManualClock clock;
  plat::ScopedClock scoped{clock};
  sim::SimHidBackend bus;
  DeviceManager manager;
  DeviceCatalog catalog;
  RecordingDeviceView view;
  DeviceLink link{view, manager};
};

// Only interface 1, the command collection, counts. Arrivals of interfaces 0 and 2 queue nothing
// and close no auxiliary window. A match queues one refresh and closes one auxiliary window.
// Another event code on the same path adds no second task.
TEST_F(HotplugMatchTest, ArrivalOfACommandNodeQueuesARefresh) {
  ASSERT_FALSE(catalog.ConnectionModes().empty());
  auto mouse = Plug(SimDevice::WiredMouse(kVendor, kWired));

  link.UpdateUSBDevice(bus.InterfacePath(*mouse, 0), plat::kHotplugArrival);  // the mouse collection
  link.UpdateUSBDevice(bus.InterfacePath(*mouse, 2), plat::kHotplugArrival);  // the flashing one
  EXPECT_TRUE(link.IsTaskQueueEmpty());
  EXPECT_EQ(view.AuxiliaryCloses(), 0);

  link.UpdateUSBDevice(bus.InterfacePath(*mouse, 1), plat::kHotplugArrival);
  EXPECT_EQ(link.QueuedTasks(), std::vector<DeviceTask>{DeviceTask::AfterPlug});
  EXPECT_EQ(view.AuxiliaryCloses(), 1);
  EXPECT_EQ(mouse->TotalOpens(1), 0);                          // matching never opens the node
  link.UpdateUSBDevice(bus.InterfacePath(*mouse, 1), 0x0007);  // another device-change event
  EXPECT_EQ(link.QueuedTasks(), std::vector<DeviceTask>{DeviceTask::AfterPlug});
}

// One device is plugged per catalog identity and all are opened. An arrival then finds nothing new
// to refresh.
TEST_F(HotplugMatchTest, ArrivalWhileEveryIdentityOfTheCatalogIsOpenQueuesNothing) {
  std::shared_ptr<SimDevice> last;
  for (const ConnectionModeEntry& mode : catalog.ConnectionModes()) {
    auto vid = static_cast<std::uint16_t>(mode.vid), pid = static_cast<std::uint16_t>(mode.pid);
    last = Plug(mode.dev_mode == 0 ? SimDevice::WiredMouse(vid, pid) : SimDevice::Receiver(vid, pid));
  }
  link.SetDeviceState();
  ASSERT_EQ(manager.OpenDeviceCount(), static_cast<int>(catalog.ConnectionModes().size()));
  link.UpdateUSBDevice(bus.InterfacePath(*last, 1), plat::kHotplugArrival);
  EXPECT_TRUE(link.IsTaskQueueEmpty());
}

// A removal queues a refresh only when its path contains an open identity's hid_interface text.
// Before SetDeviceState nothing is open, so even the receiver's own path is ignored.
TEST_F(HotplugMatchTest, RemovalQueuesARefreshOnlyForAnOpenIdentityNamedInThePath) {
  auto receiver = Plug(SimDevice::Receiver(kVendor, kReceiver, MouseLink::Linked));
  const std::string receiverPath = bus.InterfacePath(*receiver, 1);
  auto unknown = Plug(SimDevice::WiredMouse(0x0BAD, 0x0001));
  const std::string unknownPath = bus.InterfacePath(*unknown, 1);

  // Nothing is known to be present before the first refresh.
  link.UpdateUSBDevice(receiverPath, plat::kHotplugRemoveComplete);
  EXPECT_TRUE(link.IsTaskQueueEmpty());

  link.SetDeviceState();
  ASSERT_TRUE(link.IsPresent());
  const int closesAfterRefresh = view.AuxiliaryCloses();
  struct Case {
    std::string path;
    bool queues;
  };
  const Case cases[] = {
      {unknownPath, false},                                 // no hid_interface text in it
      {"/dev/hidraw3", false},                              // a bare node
      {"HID#VID_7A3C&PID_1101&MI_01#/dev/hidraw9", false},  // a catalog identity, not open
      {"HID#VID_7A3C&PID_1201&MI_00#/dev/hidraw9", false},  // the receiver's mouse interface
      {receiverPath, true},                                 // the open receiver
  };
  for (const Case& c : cases) {
    link.UpdateUSBDevice(c.path, plat::kHotplugRemoveComplete);
    EXPECT_EQ(!link.IsTaskQueueEmpty(), c.queues) << c.path;
  }
  EXPECT_EQ(link.QueuedTasks(), std::vector<DeviceTask>{DeviceTask::AfterUnplug});
  EXPECT_EQ(view.AuxiliaryCloses(), closesAfterRefresh + 1);
  // The text is matched in the upper-cased path.
  std::string lower = receiverPath;
  // The cast to unsigned char keeps tolower defined for bytes above 127. A lower-cased path still
  // matches, and the second removal queues a second AfterUnplug; removals are not merged.
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  link.UpdateUSBDevice(lower, plat::kHotplugRemoveComplete);
  EXPECT_EQ(link.QueuedTasks(), (std::vector<DeviceTask>{DeviceTask::AfterUnplug, DeviceTask::AfterUnplug}));
}

// With no catalog there is nothing to match, so even the command node's arrival queues nothing.
TEST_F(HotplugMatchTest, WithoutACatalogNothingIsMatched) {
  auto mouse = Plug(SimDevice::WiredMouse(kVendor, kWired));
  link.SetCatalog(nullptr);
  link.UpdateUSBDevice(bus.InterfacePath(*mouse, 1), plat::kHotplugArrival);
  EXPECT_TRUE(link.IsTaskQueueEmpty());
}

// A catalog whose second identity has no hid_interface attribute.
class CatalogWithoutInterfaceText : public HotplugMatchTest {
 protected:
  // Folder runs before the base constructor. Its TempDir is static, so the written catalog
  // outlives each fixture instance.
  CatalogWithoutInterfaceText() : HotplugMatchTest(Folder()) {}
  static std::wstring Folder() {
    static testing_support::TempDir program;
    program.Write("config.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config><device>"
                  "<mouse name=\"A\" device_type=\"101\" device_attr=\"a\" image=\"a.png\">"
                  "<mode value=\"0\" vid=\"7a3c\" pid=\"1101\" hid_interface=\"VID_7A3C&amp;PID_1101&amp;MI_01\"/>"
                  "<mode value=\"1\" vid=\"7a3c\" pid=\"1201\"/>"
                  "</mouse></device></config>\n");
    return program.Folder();
  }
};

// The receiver identity has no hid_interface text but is open. A removal path naming neither
// identity must still queue nothing, so a missing text counts as no match.
TEST_F(CatalogWithoutInterfaceText, EntryWithoutTextMatchesNoRemoval) {
  ASSERT_EQ(catalog.ConnectionModes().size(), 2u);
  Plug(SimDevice::Receiver(kVendor, kReceiver, MouseLink::Linked));
  link.SetDeviceState();
  ASSERT_EQ(manager.FindOpenDevice(kVendor, kReceiver, 1), 0);
  link.UpdateUSBDevice("HID#VID_0BAD&PID_0001&MI_01#/dev/hidraw5", plat::kHotplugRemoveComplete);
  EXPECT_TRUE(link.IsTaskQueueEmpty());
}

// ---- from a plug on the simulated bus to the task queue ----

DeviceLink* g_link = nullptr;

// WM_DEVICECHANGE goes to the link only while g_link is set. Every other message, and any message
// outside the test, takes the default procedure.
plat::LRESULT MainWindowProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  if (msg == plat::WM_DEVICECHANGE && g_link != nullptr) return g_link->OnDeviceChange(wParam, lParam);
  return plat::DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Broadcasts like the program does and lets the test wait for the posts.
class CountingBroadcaster : public plat::HotplugListener {
 public:
  // The real broadcaster posts first, and then the count is raised under the lock. A waiter that
  // sees the count can rely on the post having been made.
  void OnDeviceInterfaceChange(plat::UINT event, const std::string& path) override {
    m_broadcaster.OnDeviceInterfaceChange(event, path);
    std::lock_guard<std::mutex> guard(m_lock);
    ++m_count;
    m_changed.notify_all();
  }
  // Gives up after ten seconds and returns false, so a lost event fails the assertion instead of
  // hanging.
  bool WaitFor(int n) {
    std::unique_lock<std::mutex> guard(m_lock);
    return m_changed.wait_for(guard, 10s, [&] { return m_count >= n; });
  }

 private:
  plat::HidInterfaceBroadcaster m_broadcaster;
  std::mutex m_lock;
  std::condition_variable m_changed;
  int m_count = 0;
};

// Plugging the mouse yields three interface events, and unplugging it yields three more, which
// gives the totals of 3 and 6. Pumping delivers the posted WM_DEVICECHANGE messages to
// MainWindowProc. Only the command collection's arrival queues AfterPlug. SetDeviceState opens the
// mouse, so its later removal matches and queues AfterUnplug.
TEST_F(HotplugMatchTest, PlugAndUnplugReachTheQueueThroughWindowMessages) {
  std::string error;
  ASSERT_TRUE(plat::InitWindowBackend(plat::BackendKind::Headless, &error)) << error;
  plat::WNDCLASSEXW cls;
  cls.lpfnWndProc = MainWindowProc;
  cls.lpszClassName = L"HotplugMainWnd";
  plat::RegisterClassExW(&cls);
  plat::HWND window = plat::CreateWindowExW(0, L"HotplugMainWnd", L"main", plat::WS_POPUP, 0, 0, 10, 10, nullptr,
                                            nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  ASSERT_NE(DeviceManager::RegisterForDeviceNotifications(window), nullptr);
  g_link = &link;

  CountingBroadcaster listener;
  // A zero delay lets the simulated source's events through at once.
  plat::HotplugMonitor monitor(listener, std::make_unique<sim::SimHotplugSource>(bus), 0ms);
  ASSERT_TRUE(monitor.Start());
  auto mouse = SimDevice::WiredMouse(kVendor, kWired);
  bus.Plug(mouse);  // three nodes: one arrival carries the command collection
  ASSERT_TRUE(listener.WaitFor(3));
  plat::GetHeadlessBackend()->PumpUntilIdle();
  EXPECT_EQ(link.QueuedTasks(), std::vector<DeviceTask>{DeviceTask::AfterPlug});

  link.SetDeviceState();  // what task 2 does first
  bus.Unplug(mouse);
  ASSERT_TRUE(listener.WaitFor(6));
  plat::GetHeadlessBackend()->PumpUntilIdle();
  EXPECT_EQ(link.QueuedTasks(), (std::vector<DeviceTask>{DeviceTask::AfterPlug, DeviceTask::AfterUnplug}));

  // The monitor stops before g_link is cleared and the backend shuts down, so no late event
  // reaches a dead link.
  monitor.Stop();
  g_link = nullptr;
  plat::ShutdownWindowBackend();
}

}  // namespace
