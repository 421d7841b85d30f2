/*
 * Implements the recording DeviceView used by the protocol tests. Each override takes one mutex,
 * appends its name to the call log, and then updates either the per-model entry list or the Shown
 * snapshot. Each query copies its answer out under the same mutex, so a test can read while the
 * device layer calls in. Entries exist only for models passed to AddDevice, in that order, and
 * setters for an unlisted model leave the list as it is. PostFirmwareCheckResult and
 * ShowUpdateProgress store their pairs without logging a call, so they never appear in Calls or
 * Count.
 */
#include "tests/device/RecordingDeviceView.h"

namespace device_test {

// New entries start at state 0 with battery 100. The list order decides which model
// SetSelectDevice falls back to.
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
  // Recorded before the lookup, so a call for an unlisted model, or one the rule below skips,
  // still shows in LastDeviceStateCall.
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
  // Only the first matching entry changes, and an unknown type changes nothing.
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
  // Charging and level are set together on the entry. SetBattery below fills the Shown snapshot
  // instead.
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
  // Walks the entries in list order and skips any at state 0 or below. For example, with A online
  // and B offline, SetSelectDevice(B) selects A at index 0, because an offline B is never matched.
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
  // Returns 0 when there are no entries, and the first listed model when nothing is selected,
  // whatever that model's state.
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

// Returns a copy. An unknown key yields a default Entry, with key 0 and battery 100.
RecordingDeviceView::Entry RecordingDeviceView::Find(int key) const {
  std::lock_guard<std::mutex> guard(m_lock);
  for (const Entry& e : m_entries) {
    if (e.key == key) return e;
  }
  return Entry{};
}

// Empty until the first SetDeviceState call.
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

void RecordingDeviceView::SetBattery(int charging, int level) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_calls.push_back("SetBattery");
  m_shown.battery_charging = charging;
  m_shown.battery_level = level;
}

void RecordingDeviceView::SetMouseVersionLabel(const std::wstring& text) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_calls.push_back("SetMouseVersionLabel");
  m_shown.mouse_version = text;
}

void RecordingDeviceView::SetReceiverVersionLabel(const std::wstring& text) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_calls.push_back("SetReceiverVersionLabel");
  m_shown.receiver_version = text;
}

void RecordingDeviceView::SetCurrentProfile(int profile, const std::wstring& name) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_calls.push_back("SetCurrentProfile");
  m_shown.profile = profile;
  m_shown.profile_name = name;
}

void RecordingDeviceView::RefreshKeyPage() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_calls.push_back("RefreshKeyPage");
}

void RecordingDeviceView::RefreshMacroPage() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_calls.push_back("RefreshMacroPage");
}

void RecordingDeviceView::RefreshPerformancePage() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_calls.push_back("RefreshPerformancePage");
}

void RecordingDeviceView::RefreshLightingPage() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_calls.push_back("RefreshLightingPage");
}

void RecordingDeviceView::ShowDpiStage(int stage, int sliderPosition) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_calls.push_back("ShowDpiStage");
  m_shown.dpi_stage = stage;
  m_shown.dpi_slider = sliderPosition;
}

void RecordingDeviceView::PerformHostAction(int type, int value) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_calls.push_back("PerformHostAction");
  m_shown.host_actions.emplace_back(type, value);
}

void RecordingDeviceView::CloseWaitDialog() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_calls.push_back("CloseWaitDialog");
}

// Unlike the other setters, this one puts no name in the call log.
void RecordingDeviceView::PostFirmwareCheckResult(int target, int code) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_shown.firmware_results.emplace_back(target, code);
}

void RecordingDeviceView::ShowUpdateProgress(int target, int percent) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_shown.update_progress.emplace_back(target, percent);
}

std::vector<std::string> RecordingDeviceView::Refreshes() const {
  std::lock_guard<std::mutex> guard(m_lock);
  std::vector<std::string> out;
  for (const std::string& call : m_calls) {
    // rfind at position 0 is a prefix test: it matches "Refresh" only at the start of the name.
    if (call.rfind("Refresh", 0) == 0) out.push_back(call);
  }
  return out;
}

int RecordingDeviceView::Count(const std::string& call) const {
  std::lock_guard<std::mutex> guard(m_lock);
  int n = 0;
  // Counts exact name matches only.
  for (const std::string& c : m_calls) n += c == call ? 1 : 0;
  return n;
}

void RecordingDeviceView::ClearCalls() {
  std::lock_guard<std::mutex> guard(m_lock);
  // Clears only the log. Entries, the selection, counters, the last state call and the Shown
  // snapshot keep their values.
  m_calls.clear();
}

// Returns a copy, so the caller can inspect it while the device layer keeps calling in.
RecordingDeviceView::Shown RecordingDeviceView::LastShown() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_shown;
}

}  // namespace device_test
