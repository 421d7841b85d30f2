/*
 * Keeps a mutex-guarded copy of the device list's entries, keyed by device type, so a worker
 * thread and the UI thread see the same states and selection. Entries are appended by key and
 * changed in place through FindLocked, which the public methods call only while holding m_lock.
 * m_selected is an index into m_entries: Clear resets it to -1, and a stale or negative index
 * reads as the first entry.
 */
#include "app/DeviceListModel.h"

void DeviceListModel::Clear() {
  std::lock_guard<std::mutex> hold(m_lock);
  m_entries.clear();
  m_selected = -1;
}

void DeviceListModel::Add(int key) {
  std::lock_guard<std::mutex> hold(m_lock);
  Entry entry;
  entry.key = key;
  m_entries.push_back(entry);
}

void DeviceListModel::SetAllStates(int state) {
  std::lock_guard<std::mutex> hold(m_lock);
  for (Entry& entry : m_entries) entry.state = state;
}

// Linear search that returns the first entry with the key. The caller must hold m_lock, and the
// pointer is valid only until the vector next changes.
DeviceListModel::Entry* DeviceListModel::FindLocked(int key) {
  for (Entry& entry : m_entries) {
    if (entry.key == key) return &entry;
  }
  return nullptr;
}

void DeviceListModel::SetState(int key, int mode, int state) {
  std::lock_guard<std::mutex> hold(m_lock);
  Entry* entry = FindLocked(key);
  if (entry == nullptr) return;
  // An online entry keeps its mode and state unless the new mode is 0. For example, SetState(k, 2,
  // 0) on an online entry does nothing, while SetState(k, 0, 0) sets it to state 0.
  if (entry->state == 1 && mode != 0) return;
  entry->mode = mode;
  entry->state = state;
}

void DeviceListModel::SetBattery(int key, int charging, int level) {
  std::lock_guard<std::mutex> hold(m_lock);
  if (Entry* entry = FindLocked(key)) {
    entry->charging = charging;
    entry->battery = level;
  }
}

void DeviceListModel::SetVersion(int key, int version) {
  std::lock_guard<std::mutex> hold(m_lock);
  if (Entry* entry = FindLocked(key)) entry->version = version;
}

void DeviceListModel::Select(int key) {
  std::lock_guard<std::mutex> hold(m_lock);
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    if (m_entries[i].key == key && m_entries[i].state > 0) {
      m_selected = static_cast<int>(i);
      return;
    }
  }
  // Fallback when the key is absent or not online. If no entry is online at all, m_selected keeps
  // its old value.
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    if (m_entries[i].state > 0) {
      m_selected = static_cast<int>(i);
      return;
    }
  }
}

void DeviceListModel::SelectByUser(int key) {
  std::lock_guard<std::mutex> hold(m_lock);
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    if (m_entries[i].key == key) {
      m_selected = static_cast<int>(i);
      return;
    }
  }
}

int DeviceListModel::SelectedKey() const {
  std::lock_guard<std::mutex> hold(m_lock);
  if (m_entries.empty()) return 0;
  // An index of -1 after Clear, or one past the end, reads as the first entry.
  if (m_selected < 0 || m_selected >= static_cast<int>(m_entries.size())) return m_entries.front().key;
  return m_entries[static_cast<std::size_t>(m_selected)].key;
}

int DeviceListModel::StateOf(int key) const {
  std::lock_guard<std::mutex> hold(m_lock);
  for (const Entry& entry : m_entries) {
    if (entry.key == key) return entry.state;
  }
  return 0;
}

std::vector<DeviceListModel::Entry> DeviceListModel::Entries() const {
  std::lock_guard<std::mutex> hold(m_lock);
  // Returns a copy, so the caller can read it after the lock is released.
  return m_entries;
}
