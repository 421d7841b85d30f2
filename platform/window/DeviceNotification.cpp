/*
 * Keeps the windows registered for device-interface notices and delivers arrivals and removals to
 * them as posted WM_DEVICECHANGE messages. Registrations live in one list under g_lock; a handle
 * from RegisterDeviceNotificationW is only an identifier that is compared, never dereferenced.
 * Each posted message carries a freshly allocated record that the message owns through a
 * shared_ptr.
 */
#include "platform/window/DeviceNotification.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "platform/window/MessageQueue.h"
#include "platform/window/WindowInternal.h"

namespace plat {

bool operator==(const GUID& a, const GUID& b) {
  // All eight bytes of Data4 are compared with memcmp.
  return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 && std::memcmp(a.Data4, b.Data4, 8) == 0;
}

namespace {

struct Registration {
  HDEVNOTIFY handle;
  HWND hwnd;
  GUID interfaceClass;
  bool allClasses;
};

std::mutex g_lock;
std::vector<Registration>& Registrations() {
  static auto* list = new std::vector<Registration>();
  return *list;
}
// Raised by 8 under g_lock for each registration, so handles are non-null and not handed out
// twice.
std::uintptr_t g_nextHandle = 0x100;

// The record is sized to hold the whole path and its terminating 0 in dbcc_name, and never smaller
// than the struct. With a 4-byte wchar_t, dbcc_name sits at offset 28, so a 10-character path
// takes 28 + 11 x 4 = 72 bytes.
std::shared_ptr<void> MakeRecord(const GUID& interfaceClass, const std::wstring& path) {
  const std::size_t nameOffset = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name);
  const std::size_t size =
      std::max(sizeof(DEV_BROADCAST_DEVICEINTERFACE_W), nameOffset + (path.size() + 1) * sizeof(wchar_t));
  auto* bytes = static_cast<unsigned char*>(::operator new(size));
  // Zeroed before the struct is placed on the bytes, so unset fields and padding read as 0.
  std::memset(bytes, 0, size);
  auto* record = new (bytes) DEV_BROADCAST_DEVICEINTERFACE_W;
  record->dbcc_size = static_cast<DWORD>(size);
  record->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  record->dbcc_reserved = 0;
  record->dbcc_classguid = interfaceClass;
  auto* name = reinterpret_cast<wchar_t*>(bytes + nameOffset);
  std::wmemcpy(name, path.c_str(), path.size() + 1);
  // Freed with operator delete to match operator new; the struct needs no destructor.
  return std::shared_ptr<void>(bytes, [](void* p) { ::operator delete(p); });
}

}  // namespace

namespace detail {
// Drops every registration of the window, so no later broadcast targets it.
void ForgetDeviceRegistrations(HWND hwnd) {
  std::lock_guard<std::mutex> guard(g_lock);
  auto& list = Registrations();
  list.erase(std::remove_if(list.begin(), list.end(), [hwnd](const Registration& r) { return r.hwnd == hwnd; }),
             list.end());
}
}  // namespace detail

HDEVNOTIFY RegisterDeviceNotificationW(HANDLE recipient, const void* filter, DWORD flags) {
  HWND hwnd = static_cast<HWND>(recipient);
  if (!IsWindow(hwnd) || filter == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const auto* header = static_cast<const DEV_BROADCAST_HDR*>(filter);
  // Only the common header is read until the type is known; any other device type is refused.
  if (header->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const auto* iface = static_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(filter);
  std::lock_guard<std::mutex> guard(g_lock);
  g_nextHandle += 8;
  auto handle = reinterpret_cast<HDEVNOTIFY>(g_nextHandle);
  Registrations().push_back(
      Registration{handle, hwnd, iface->dbcc_classguid, (flags & DEVICE_NOTIFY_ALL_INTERFACE_CLASSES) != 0});
  return handle;
}

BOOL UnregisterDeviceNotification(HDEVNOTIFY handle) {
  std::lock_guard<std::mutex> guard(g_lock);
  auto& list = Registrations();
  auto it = std::find_if(list.begin(), list.end(), [handle](const Registration& r) { return r.handle == handle; });
  // An unknown or already removed handle returns 0.
  if (it == list.end()) return 0;
  list.erase(it);
  return 1;
}

BOOL PostDeviceInterfaceChange(HWND hwnd, WPARAM event, const GUID& interfaceClass, const std::wstring& path) {
  return PostMessageWithPayload(hwnd, WM_DEVICECHANGE, event, MakeRecord(interfaceClass, path));
}

int BroadcastDeviceInterfaceChange(WPARAM event, const GUID& interfaceClass, const std::wstring& path) {
  std::vector<HWND> targets;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    for (const auto& r : Registrations()) {
      // A window registered more than once gets only one message per change.
      if ((r.allClasses || r.interfaceClass == interfaceClass) &&
          std::find(targets.begin(), targets.end(), r.hwnd) == targets.end()) {
        targets.push_back(r.hwnd);
      }
    }
  }
  int posted = 0;
  // Posting happens outside g_lock, and only successful posts are counted.
  for (HWND hwnd : targets) posted += PostDeviceInterfaceChange(hwnd, event, interfaceClass, path) ? 1 : 0;
  return posted;
}

}  // namespace plat
