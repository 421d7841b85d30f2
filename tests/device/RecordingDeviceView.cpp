#include "tests/device/RecordingDeviceView.h"

namespace device_test {

void RecordingDeviceView::AddDevice(int key) {
  std::lock_guard<std::mutex> guard(m_lock);
  Entry entry;
  entry.key = key;
  m_entries.push_back(entry);
}

void RecordingDeviceView::SetAllDeviceState(int state) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_calls.push_back("SetAllDeviceState");
  for (Entry& e : m_entries) e.state = state;
}

void RecordingDeviceView::SetDeviceState(int devType, int devMode, int state) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_calls.push_back("SetDeviceState");
  m_last_state_call = {devType, devMode, state};
  for (Entry& e : m_entries) {
    if (e.key != devType) continue;
    // A model online by cable keeps showing that when its receiver is listed after it.
    if (!(e.state == 1 && devMode != 0)) {
      e.mode = devMode;
      e.state = state;
    }
    return;
  }
}

void RecordingDeviceView::SetDeviceVersion(int devType, int version) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_calls.push_back("SetDeviceVersion");
  for (Entry& e : m_entries) {
    if (e.key == devType) {
      e.version = version;
      return;
    }
  }
}

void RecordingDeviceView::SetDeviceBattery(int devType, int charging, int level) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_calls.push_back("SetDeviceBattery");
  for (Entry& e : m_entries) {
    if (e.key == devType) {
      e.charging = charging;
      e.battery = level;
      return;
    }
  }
}

void RecordingDeviceView::SetSelectDevice(int devType) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_calls.push_back("SetSelectDevice");
  int firstOnline = -1;
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    if (m_entries[i].state <= 0) continue;
    if (m_entries[i].key == devType) {
      m_selected = static_cast<int>(i);
      return;
    }
    if (firstOnline < 0) firstOnline = static_cast<int>(i);
  }
  m_selected = firstOnline;  // -1 when no device is online
}

int RecordingDeviceView::GetSelectDevice() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_calls.push_back("GetSelectDevice");
  if (m_entries.empty()) return 0;
  return m_selected >= 0 ? m_entries[static_cast<std::size_t>(m_selected)].key : m_entries.front().key;
}

void RecordingDeviceView::SetConnectionView(ConnectionView view) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_calls.push_back("SetConnectionView");
  m_view = view;
}

void RecordingDeviceView::ShowMouseNotReachable() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_calls.push_back("ShowMouseNotReachable");
  ++m_not_reachable;
}

void RecordingDeviceView::CloseAuxiliaryWindows() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_calls.push_back("CloseAuxiliaryWindows");
  ++m_aux_closes;
}

void RecordingDeviceView::SetInaccessibleDevices(const std::vector<std::string>& nodes) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_calls.push_back("SetInaccessibleDevices");
  m_inaccessible = nodes;
}

RecordingDeviceView::Entry RecordingDeviceView::Find(int key) const {
  std::lock_guard<std::mutex> guard(m_lock);
  for (const Entry& e : m_entries) {
    if (e.key == key) return e;
  }
  return Entry{};
}

std::vector<int> RecordingDeviceView::LastDeviceStateCall() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_last_state_call;
}

ConnectionView RecordingDeviceView::LastConnectionView() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_view;
}

int RecordingDeviceView::AuxiliaryCloses() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_aux_closes;
}

int RecordingDeviceView::NotReachableShown() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_not_reachable;
}

std::vector<std::string> RecordingDeviceView::Inaccessible() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_inaccessible;
}

std::vector<std::string> RecordingDeviceView::Calls() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_calls;
}

}  // namespace device_test
