// The main window's side of the device link: the selected model, the present / reachable /
// busy / pairing-open flags, the device task queue and the device worker that empties it, the
// device refresh and the hot-plug matching.  The main window owns one and forwards to it; what
// the user sees goes through DeviceView, the task bodies through DeviceTaskRunner.
//
// Threads: the UI thread queues tasks, selects models and matches hot-plug messages; the worker
// (a CThreadBasic) runs one task per turn and, when idle, takes the notification reports the
// devices sent and then sleeps until a task is queued, a device sends a report or the open
// devices change (hot-plug reaches it as a queued task).  The queue is guarded by one lock taken
// by every append and removal.
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <vector>

#include "device/CThreadBasic.h"
#include "device/DeviceCatalog.h"
#include "device/DeviceManager.h"
#include "device/DeviceTaskRunner.h"
#include "device/DeviceView.h"
#include "platform/ThreadAnnotations.h"

class DeviceLink : public CThreadBasic {
 public:
  // No pause between turns: an idle turn blocks in its own wait, a busy one goes straight on.
  static constexpr int kWorkerIntervalMs = 0;

  explicit DeviceLink(DeviceView& view, DeviceManager& manager = DeviceManager::Instance());
  ~DeviceLink() override;
  DeviceLink(const DeviceLink&) = delete;
  DeviceLink& operator=(const DeviceLink&) = delete;

  DeviceManager& Manager() { return m_manager; }

  // The catalog whose connection modes hot-plug matching walks (the main window's); without one
  // no hot-plug message queues anything.
  void SetCatalog(const DeviceCatalog* catalog) { m_catalog.store(catalog); }

  // The task bodies; without a runner every task does nothing.  Set it before the worker starts
  // or while it is stopped.
  void SetTaskRunner(DeviceTaskRunner* runner) { m_runner.store(runner); }
  // The build-time switches: codes 28..31 run only with the firmware-update switch, 23..27 and
  // 32..34 only with the software-update switch (as shipped: firmware on, software off).
  void SetUpdateSwitches(bool firmwareUpdate, bool softwareUpdate);
  bool TaskAllowed(DeviceTask task) const;

  // The main window's device state.
  int GetDeviceType() const { return m_device_type.load(); }
  // The user picked a model in the device list: it becomes the selected type of the device
  // manager too, and commands choose their channel afresh.
  void SelectDeviceType(int devType);
  bool IsPresent() const { return m_present.load(); }
  bool IsReachable() const { return m_reachable.load(); }
  bool IsBusy() const { return m_busy.load(); }
  void SetBusy(bool busy) { m_busy.store(busy); }
  bool IsPairingOpen() const { return m_pairing_open.load(); }
  // The idle worker stops (or resumes) listening to the devices at once.
  void SetPairingOpen(bool open) {
    m_pairing_open.store(open);
    Wake();
  }

  // The task queue.
  void QueueDeviceTask(DeviceTask task);
  // Queues the code only onto an empty queue (a request that must not pile up); true when queued.
  bool QueueDeviceTaskIfIdle(DeviceTask task);
  bool IsTaskQueueEmpty() const;
  std::vector<DeviceTask> QueuedTasks() const;

  // The worker: turns until stopped (also stopped by the destructor).
  bool StartWorker() { return Start(kWorkerIntervalMs, true); }
  void StopWorker() { Stop(); }
  // One turn of the worker: while the pairing dialog is open nothing runs (queued codes wait
  // for it to close); otherwise the first queued task runs and is removed, and then, with the queue empty
  // and a device present, every report the devices sent goes to HandleNotification (read
  // without waiting).  True when nothing is left to do: the worker then sleeps, without a time
  // limit, until a task is queued, a device sends a report or the open devices change.
  bool WorkerTurn();
  // Idle waits the worker went into (for tests: an idle worker must not come round again and
  // again).
  std::uint64_t IdleWaits() const { return m_idle_waits.load(); }

  // The device refresh: reopens every device, updates the device list, chooses the current
  // model (the list's rule, from the stored "DeviceType"), writes it back to "DeviceType",
  // recomputes present / reachable and the connection view, and closes the auxiliary windows.
  // Returns 0 without doing anything while firmware is being flashed (busy), else 1.
  int SetDeviceState();
  // The same refresh without writing "DeviceType" and without closing the auxiliary windows.
  void SetCurDeviceType();
  // The status read found the selected model unreachable; connectionByte is the last known
  // connection byte of its status block.
  void OnMouseNotReachable(int connectionByte);

  // Hot-plug matching, on the UI thread.  Arrival (0x8000) of a node that carries the command
  // collection, while some identity of the catalog is not open: queue task 2 (refresh after
  // plug) and close the auxiliary windows.  Removal (0x8004), while a device is present, of a
  // path that contains the hid_interface text of an open identity: queue task 3.  Other events
  // do nothing.
  void UpdateUSBDevice(const std::string& path, unsigned event);
  // WM_DEVICECHANGE: device-interface arrivals and removals go to UpdateUSBDevice; every other
  // broadcast is ignored.  Returns 0, the message's result.
  plat::LRESULT OnDeviceChange(plat::WPARAM wParam, plat::LPARAM lParam);

 protected:
  void Run() override {
    if (WorkerTurn()) WaitIdle();
  }
  void OnWakeRequested() override;

 private:
  int Refresh(bool writeBack);
  void WaitIdle();
  void SetPresent(bool present);

  DeviceView& m_view;
  DeviceManager& m_manager;
  std::atomic<DeviceTaskRunner*> m_runner{nullptr};
  std::atomic<const DeviceCatalog*> m_catalog{nullptr};
  std::atomic<bool> m_firmware_update{true};
  std::atomic<bool> m_software_update{false};

  std::atomic<int> m_device_type{0};
  std::atomic<bool> m_present{false};
  std::atomic<bool> m_reachable{false};
  std::atomic<bool> m_busy{false};
  std::atomic<bool> m_pairing_open{false};

  mutable plat::Mutex m_queue_lock;
  std::list<DeviceTask> m_task_queue ORVEK_GUARDED_BY(m_queue_lock);

  std::mutex m_refresh_lock;  // a refresh from the UI thread and one from the worker never mix

  const int m_wake_signal;  // an eventfd: raised by Wake and Stop, emptied by the worker
  std::atomic<std::uint64_t> m_idle_waits{0};
};
