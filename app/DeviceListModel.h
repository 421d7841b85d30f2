// What the main window knows about the entries of its device list, kept beside the list control
// so that the device worker can ask which model is selected without touching the control: the
// device refresh runs on the worker, the control lives on the UI thread.  The rules are the
// device list's own: a state change is refused for an online entry (state 1) when the new mode
// is not 0; a selection goes to the online entry with the key, else to the first online entry,
// else stays; the selected key is the first entry's when nothing is selected, 0 for no entry.
//
// Every operation takes the model's lock, so both threads may call it.
#pragma once

#include <mutex>
#include <vector>

class DeviceListModel {
 public:
  struct Entry {
    int key = 0;
    int state = 0;
    int mode = 0;
    int charging = 0;
    int battery = 100;
    int version = 0;
  };

  void Clear();
  void Add(int key);
  void SetAllStates(int state);
  void SetState(int key, int mode, int state);
  void SetBattery(int key, int charging, int level);
  void SetVersion(int key, int version);
  void Select(int key);
  // The user picked an entry in the control (whatever its state).
  void SelectByUser(int key);
  int SelectedKey() const;
  int StateOf(int key) const;  // 0 when there is no such entry
  std::vector<Entry> Entries() const;

 private:
  Entry* FindLocked(int key);

  mutable std::mutex m_lock;
  std::vector<Entry> m_entries;
  int m_selected = -1;
};
