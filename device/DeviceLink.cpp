#include "device/DeviceLink.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "platform/os/AppRegistry.h"
#include "platform/os/MultimediaTimer.h"
#include "platform/os/TextConvert.h"
#include "platform/window/DeviceNotification.h"

namespace {

const wchar_t kDeviceTypeValue[] = L"DeviceType";

std::string UpperCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

// The worker asks for 1 ms timer resolution for the length of a turn.
class TurnResolution {
 public:
  TurnResolution() { plat::timeBeginPeriod(1); }
  ~TurnResolution() { plat::timeEndPeriod(1); }
  TurnResolution(const TurnResolution&) = delete;
  TurnResolution& operator=(const TurnResolution&) = delete;
};

}  // namespace

DeviceLink::DeviceLink(DeviceView& view, DeviceManager& manager)
    : m_view(view), m_manager(manager), m_wake_signal(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

DeviceLink::~DeviceLink() {
  Stop();
  if (m_wake_signal >= 0) ::close(m_wake_signal);
}

void DeviceLink::OnWakeRequested() {
  if (m_wake_signal < 0) return;
  const std::uint64_t one = 1;
  [[maybe_unused]] ssize_t written = ::write(m_wake_signal, &one, sizeof one);
}

void DeviceLink::SetUpdateSwitches(bool firmwareUpdate, bool softwareUpdate) {
  m_firmware_update.store(firmwareUpdate);
  m_software_update.store(softwareUpdate);
}

bool DeviceLink::TaskAllowed(DeviceTask task) const {
  const int code = TaskCode(task);
  if ((code >= 23 && code <= 27) || (code >= 32 && code <= 34)) return m_software_update.load();
  if (code >= 28 && code <= 31) return m_firmware_update.load();
  return true;
}

void DeviceLink::SelectDeviceType(int devType) {
  m_device_type.store(devType);
  m_manager.SetSelectedType(devType);
  m_manager.ClearCommandChannel();
}

// ---- task queue ----

// A queued code wakes the worker from its pause between turns, so a setting goes out at once
// instead of after the rest of the pause.
void DeviceLink::QueueDeviceTask(DeviceTask code) {
  {
    plat::MutexLock guard(m_queue_lock);
    m_task_queue.push_back(code);
  }
  Wake();
}

bool DeviceLink::QueueDeviceTaskIfIdle(DeviceTask code) {
  {
    plat::MutexLock guard(m_queue_lock);
    if (!m_task_queue.empty()) return false;
    m_task_queue.push_back(code);
  }
  Wake();
  return true;
}

bool DeviceLink::IsTaskQueueEmpty() const {
  plat::MutexLock guard(m_queue_lock);
  return m_task_queue.empty();
}

std::vector<DeviceTask> DeviceLink::QueuedTasks() const {
  plat::MutexLock guard(m_queue_lock);
  return {m_task_queue.begin(), m_task_queue.end()};
}

// ---- worker ----

bool DeviceLink::WorkerTurn() {
  // The pairing dialog's worker owns the devices: what is queued now waits until it has closed
  // (setting changes made just before are sent then, before the refresh that follows pairing
  // reads the device back).
  if (m_pairing_open.load()) return true;

  DeviceTask code = DeviceTask::InitialRead;
  bool haveTask = false;
  {
    plat::MutexLock guard(m_queue_lock);
    if (!m_task_queue.empty()) {
      code = m_task_queue.front();
      haveTask = true;
    }
  }
  DeviceTaskRunner* runner = m_runner.load();
  TurnResolution resolution;
  if (haveTask) {
    // The code stays queued while its body runs: "only onto an empty queue" requests see the
    // worker busy.  Only the worker removes codes, so the front is still this one.
    if (runner != nullptr && TaskAllowed(code)) runner->RunDeviceTask(code);
    plat::MutexLock guard(m_queue_lock);
    if (!m_task_queue.empty()) m_task_queue.pop_front();
  }

  // A task queued meanwhile (or the pairing dialog opening) ends the listening early.
  auto interrupted = [this] { return m_pairing_open.load() || !IsTaskQueueEmpty(); };
  if (interrupted()) return false;
  if (!m_present.load()) return true;
  std::vector<PolledReport> reports;
  m_manager.TakeWaitingReports(reports, interrupted);
  if (runner != nullptr) {
    for (const PolledReport& report : reports) runner->HandleNotification(report.data, report.dev_type);
  }
  return !interrupted();
}

// Sleeps until Wake (a queued task, the pairing dialog, Stop), a report of an open device (while
// listening) or a change of the open devices.  The wake signal is emptied after the wait and
// before the next turn looks at the queue, so a task queued at any moment is seen.
void DeviceLink::WaitIdle() {
  if (StopRequested()) return;
  m_idle_waits.fetch_add(1);
  m_manager.WaitForInput(m_wake_signal, m_present.load() && !m_pairing_open.load());
  if (m_wake_signal >= 0) {
    std::uint64_t count = 0;
    [[maybe_unused]] ssize_t read = ::read(m_wake_signal, &count, sizeof count);
  }
}

// ---- device refresh ----

int DeviceLink::SetDeviceState() {
  return Refresh(true);
}

void DeviceLink::SetCurDeviceType() {
  Refresh(false);
}

int DeviceLink::Refresh(bool writeBack) {
  // The device drops off the bus while it is flashed: leave everything as it is.
  if (m_busy.load()) return 0;
  std::lock_guard<std::mutex> refresh(m_refresh_lock);
  const int wanted = plat::ReadAppRegInt(kDeviceTypeValue);

  m_manager.ClearCommandChannel();
  m_manager.CloseAll();
  m_manager.EnumerateDevice();
  m_manager.SetOpened(true);

  m_manager.SetSelectedType(0);
  std::vector<OpenDeviceInfo> open;
  const bool anyOpen = m_manager.CollectOpenDevices(open);
  m_manager.SetSelectedType(wanted);
  m_manager.ClearCommandChannel();

  m_view.SetAllDeviceState(0);
  for (const OpenDeviceInfo& device : open) {
    m_view.SetDeviceState(device.dev_type, device.dev_mode, device.link_state);
    m_view.SetDeviceVersion(device.dev_type, device.release_number);
    m_view.SetDeviceBattery(device.dev_type, device.charging, device.battery);
  }

  // The list decides which model is current when the wanted one is not there.
  m_view.SetSelectDevice(wanted);
  const int current = m_view.GetSelectDevice();
  m_manager.SetSelectedType(current);
  m_device_type.store(current);
  m_manager.ClearCommandChannel();

  if (writeBack) plat::WriteAppRegString(kDeviceTypeValue, std::to_wstring(current));

  if (anyOpen) {
    SetPresent(true);
    switch (m_manager.GetCurrentDevMode()) {
      case 0:
        m_reachable.store(true);
        m_view.SetConnectionView(ConnectionView::Wired);
        break;
      case 1:
        m_reachable.store(true);
        m_view.SetConnectionView(ConnectionView::Wireless);
        break;
      default:
        m_reachable.store(false);
        m_view.SetConnectionView(ConnectionView::NotConnected);
        break;
    }
  } else {
    SetPresent(false);
    m_reachable.store(false);
    m_view.SetConnectionView(ConnectionView::NoDevice);
  }
  m_view.SetInaccessibleDevices(m_manager.InaccessibleDevices());

  if (writeBack) m_view.CloseAuxiliaryWindows();
  return 1;
}

// The idle worker listens to the devices only while one is present: a change from another
// thread wakes it to look again.
void DeviceLink::SetPresent(bool present) {
  if (m_present.exchange(present) != present) Wake();
}

void DeviceLink::OnMouseNotReachable(int connectionByte) {
  m_reachable.store(false);
  m_view.SetConnectionView(ConnectionView::NotConnected);
  m_view.ShowMouseNotReachable();
  m_view.SetDeviceState(m_device_type.load(), connectionByte, 2);
  m_manager.PollLinkState();
  m_view.CloseAuxiliaryWindows();
}

// ---- hot-plug matching ----

void DeviceLink::UpdateUSBDevice(const std::string& path, unsigned event) {
  const DeviceCatalog* catalog = m_catalog.load();
  if (catalog == nullptr) return;
  const std::vector<ConnectionModeEntry> modes = catalog->ConnectionModes();
  if (event == plat::DBT_DEVICEARRIVAL) {
    // Whether the node carries the command collection does not depend on the entry: ask once.
    if (modes.empty() || !m_manager.ProbeCommandInterface(path)) return;
    for (const ConnectionModeEntry& mode : modes) {
      if (m_manager.FindOpenDevice(mode.vid, mode.pid, mode.dev_mode) < 0) {
        QueueDeviceTask(DeviceTask::AfterPlug);
        m_view.CloseAuxiliaryWindows();
        return;
      }
    }
  } else if (event == plat::DBT_DEVICEREMOVECOMPLETE) {
    if (!m_present.load()) return;
    const std::string upper = UpperCase(path);
    for (const ConnectionModeEntry& mode : modes) {
      // An entry without the text names no interface (an empty text would match every path).
      const std::string needle = UpperCase(plat::ToUtf8(mode.hid_interface));
      if (needle.empty() || upper.find(needle) == std::string::npos) continue;
      if (m_manager.FindOpenDevice(mode.vid, mode.pid, mode.dev_mode) >= 0) {
        QueueDeviceTask(DeviceTask::AfterUnplug);
        m_view.CloseAuxiliaryWindows();
        return;
      }
    }
  }
}

plat::LRESULT DeviceLink::OnDeviceChange(plat::WPARAM wParam, plat::LPARAM lParam) {
  if (wParam != plat::DBT_DEVICEARRIVAL && wParam != plat::DBT_DEVICEREMOVECOMPLETE) return 0;
  const auto* header = reinterpret_cast<const plat::DEV_BROADCAST_HDR*>(lParam);
  if (header == nullptr || header->dbch_devicetype != plat::DBT_DEVTYP_DEVICEINTERFACE) return 0;
  const auto* broadcast = reinterpret_cast<const plat::DEV_BROADCAST_DEVICEINTERFACE_W*>(lParam);
  UpdateUSBDevice(plat::ToUtf8(broadcast->dbcc_name), static_cast<unsigned>(wParam));
  return 0;
}
