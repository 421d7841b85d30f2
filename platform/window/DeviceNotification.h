// Device-interface notifications: windows register for a device-interface class, and the
// parts that watch the devices (the udev monitor, the simulator) announce arrivals and
// removals, which reach each registered window as a posted WM_DEVICECHANGE with wParam
// DBT_DEVICEARRIVAL or DBT_DEVICEREMOVECOMPLETE and lParam pointing at a
// DEV_BROADCAST_DEVICEINTERFACE_W record.  The record lives until the message has been
// dispatched (or dropped with its window).
#pragma once

#include <cstdint>
#include <string>

#include "platform/Types.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"

namespace plat {

struct GUID {
  std::uint32_t Data1 = 0;
  std::uint16_t Data2 = 0;
  std::uint16_t Data3 = 0;
  std::uint8_t Data4[8] = {};
};
bool operator==(const GUID& a, const GUID& b);

// {4D1E55B2-F16F-11CF-88CB-001111000030}
inline constexpr GUID GUID_DEVINTERFACE_HID = {0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};

constexpr WPARAM DBT_DEVICEARRIVAL = 0x8000;
constexpr WPARAM DBT_DEVICEREMOVECOMPLETE = 0x8004;
constexpr DWORD DBT_DEVTYP_DEVICEINTERFACE = 0x00000005;

constexpr DWORD DEVICE_NOTIFY_WINDOW_HANDLE = 0x00000000;
constexpr DWORD DEVICE_NOTIFY_ALL_INTERFACE_CLASSES = 0x00000004;

struct DEV_BROADCAST_HDR {
  DWORD dbch_size;
  DWORD dbch_devicetype;
  DWORD dbch_reserved;
};

// dbcc_name holds the interface path with its terminating 0 (the record is allocated long
// enough for it); dbcc_size counts the whole record.
struct DEV_BROADCAST_DEVICEINTERFACE_W {
  DWORD dbcc_size;
  DWORD dbcc_devicetype;
  DWORD dbcc_reserved;
  GUID dbcc_classguid;
  wchar_t dbcc_name[1];
};

struct DeviceNotifyHandle;
using HDEVNOTIFY = DeviceNotifyHandle*;

// filter: a DEV_BROADCAST_DEVICEINTERFACE_W with dbcc_devicetype DBT_DEVTYP_DEVICEINTERFACE and
// the class; with DEVICE_NOTIFY_ALL_INTERFACE_CLASSES every class is delivered.  Null for a
// bad window or filter.  A registration ends with UnregisterDeviceNotification or with its
// window.
HDEVNOTIFY RegisterDeviceNotificationW(HANDLE recipient, const void* filter, DWORD flags);
BOOL UnregisterDeviceNotification(HDEVNOTIFY handle);
inline HDEVNOTIFY RegisterDeviceNotification(HANDLE r, const void* f, DWORD fl) {
  return RegisterDeviceNotificationW(r, f, fl);
}

// Posts the change to every registered window of that class (from any thread); returns the
// number of windows it was posted to.
int BroadcastDeviceInterfaceChange(WPARAM event, const GUID& interfaceClass, const std::wstring& path);
// Posts the change to one window, registered or not.
BOOL PostDeviceInterfaceChange(HWND hwnd, WPARAM event, const GUID& interfaceClass, const std::wstring& path);

}  // namespace plat
