/*
 * Checks that BroadcastDeviceInterfaceChange posts WM_DEVICECHANGE only to windows registered for
 * the matching interface class. It also checks that records queued by PostDeviceInterfaceChange go
 * away when their window is destroyed undelivered. DeviceProc copies each delivered message into
 * g_received, which SetUp clears before every test.
 */
#include "platform/window/DeviceNotification.h"

#include <gtest/gtest.h>

#include <thread>

#include "tests/platform/window/HeadlessFixture.h"

namespace window_test {
namespace {

using namespace plat;

struct Received {
  WPARAM event;
  DWORD type;
  GUID cls;
  std::wstring path;
};
std::vector<Received> g_received;

LRESULT DeviceProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DEVICECHANGE) {
    // lParam points to a single record, read both as the common header and as the device-interface
    // form.
    const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(lParam);
    const auto* iface = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(lParam);
    // The fields are copied out while the message is being handled.
    g_received.push_back(Received{wParam, header->dbch_devicetype, iface->dbcc_classguid, iface->dbcc_name});
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

class DeviceNotificationTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    WNDCLASSEXW cls;
    cls.lpszClassName = L"DeviceWnd";
    cls.lpfnWndProc = DeviceProc;
    RegisterClassExW(&cls);
    g_received.clear();
  }
  HWND Make() {
    return CreateWindowExW(0, L"DeviceWnd", L"d", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  }
};

TEST_F(DeviceNotificationTest, ArrivalFromTheDeviceThreadReachesTheRegisteredWindow) {
  HWND w = Make();
  // A second window that never registers: it must receive nothing even though it exists.
  HWND unregistered = Make();
  (void)unregistered;
  DEV_BROADCAST_DEVICEINTERFACE_W filter{};
  filter.dbcc_size = sizeof filter;
  filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  filter.dbcc_classguid = GUID_DEVINTERFACE_HID;
  HDEVNOTIFY reg = RegisterDeviceNotificationW(w, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
  ASSERT_NE(reg, nullptr);
  const std::wstring path = L"HID#VID_1A2B&PID_0C0D&MI_01#/dev/hidraw3";
  int posted = -1;
  std::thread worker([&] {
    // Returns the number of windows posted to; the broadcast for the other class matches no
    // registration.
    posted = BroadcastDeviceInterfaceChange(DBT_DEVICEARRIVAL, GUID_DEVINTERFACE_HID, path);
    GUID otherClass{1, 2, 3, {4}};
    BroadcastDeviceInterfaceChange(DBT_DEVICEARRIVAL, otherClass, L"other");
  });
  worker.join();
  EXPECT_EQ(posted, 1);
  // Posted messages only reach DeviceProc when this thread pumps its queue.
  Pump();
  ASSERT_EQ(g_received.size(), 1u);
  EXPECT_EQ(g_received[0].event, DBT_DEVICEARRIVAL);
  EXPECT_EQ(g_received[0].type, DBT_DEVTYP_DEVICEINTERFACE);
  EXPECT_TRUE(g_received[0].cls == GUID_DEVINTERFACE_HID);
  EXPECT_EQ(g_received[0].path, path);

  ASSERT_TRUE(UnregisterDeviceNotification(reg));
  // After unregistering, no window matches, so the count is 0.
  EXPECT_EQ(BroadcastDeviceInterfaceChange(DBT_DEVICEREMOVECOMPLETE, GUID_DEVINTERFACE_HID, path), 0);
}

TEST_F(DeviceNotificationTest, RecordsOfUndeliveredMessagesAreFreed) {
  HWND w = Make();
  Pump();
  ASSERT_TRUE(PostDeviceInterfaceChange(w, DBT_DEVICEREMOVECOMPLETE, GUID_DEVINTERFACE_HID, L"HID#VID_1A2B"));
  MSG msg;
  // PeekMessage with PM_REMOVE takes the message out without dispatching it, so DeviceProc never
  // sees it.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_DEVICECHANGE, WM_DEVICECHANGE, PM_REMOVE));  // taken, not dispatched
  ASSERT_TRUE(PostDeviceInterfaceChange(w, DBT_DEVICEARRIVAL, GUID_DEVINTERFACE_HID, L"HID#VID_1A2B"));
  DestroyWindow(w);  // the queued record goes with the window (the leak checker watches)
  // Destroying the window dropped the second queued message, so no WM_DEVICECHANGE is left to
  // take.
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message == WM_DEVICECHANGE);
  EXPECT_TRUE(g_received.empty());
}

}  // namespace
}  // namespace window_test
