// The bodies of the device tasks and the handling of the mouse's notification reports: every
// report the program sends and every reply it reads (see CommandFrame.h for the frame).  The
// main window owns one, hands it to its DeviceLink (SetTaskRunner) and forwards the state it
// keeps (reset selector, already-read mark).
//
// Settings are always stored first and then sent: a task body reads the stored values of the
// active profile and builds the reports from them.  Everything here runs on the device worker
// (or on the thread that drives the link in tests); the getters may be called from any thread.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "device/CommandFrame.h"
#include "device/DeviceCatalog.h"
#include "device/DeviceLink.h"
#include "device/DeviceStatusBlock.h"
#include "device/DeviceTaskRunner.h"
#include "device/DeviceView.h"
#include "device/FirmwareCheck.h"
#include "device/ServerUpdate.h"
#include "store/SettingsStore.h"

class DeviceProtocol : public DeviceTaskRunner {
 public:
  // Reset selectors of task 20 (the main window's, set by the restore buttons).
  static constexpr int kResetKeyPage = 1;
  static constexpr int kResetDpiPage = 2;
  static constexpr int kResetLightingPage = 4;

  // Fixed waits of the protocol, in milliseconds.
  static constexpr int kStatusAttempts = 5;
  static constexpr unsigned kStatusRetryMs = 20;
  static constexpr unsigned kAfterPlugMs = 1000;
  static constexpr unsigned kAfterUnplugMs = 500;
  static constexpr unsigned kAfterWriteAllWithLightingMs = 1000;
  static constexpr unsigned kMacroChunkPauseMs = 10;
  static constexpr unsigned kFactoryResetWaitMs = 3000;
  static constexpr unsigned kWaitDialogPauseMs = 500;

  // The initial versions the main window starts with.
  static constexpr const wchar_t* kInitialMouseFirmware = L"1.0.10";

  DeviceProtocol(DeviceLink& link, DeviceView& view, SettingsStore& store = SettingsStore::Instance());
  DeviceProtocol(const DeviceProtocol&) = delete;
  DeviceProtocol& operator=(const DeviceProtocol&) = delete;

  // The catalog tells whether the selected model has a lighting page; without one it counts as
  // having one.
  void SetCatalog(const DeviceCatalog* catalog) { m_catalog.store(catalog); }
  // The update server's tasks (23..27, 32..34) run there; without it they do nothing.  Set it
  // before the worker starts.
  void SetServerUpdate(ServerUpdate* server) { m_server.store(server); }

  // DeviceTaskRunner.
  void RunDeviceTask(DeviceTask task) override;
  // Only notification reports (byte 1 = 0xFA) are handled; link-state reports were applied by
  // the poll that read them.  report holds 64 bytes.
  void HandleNotification(const unsigned char* report, int devType) override;

  // The read status sequence: status, receiver version, 06 10 and 06 11; stores the status in
  // the active profile and queues the firmware checks and the macro image.  True when the status
  // was read and the mouse is reachable.
  bool ReadAllDeviceData();
  // One setting item of 06 13 from the stored values (0x09: pairing).  True when the report
  // went out; the reply is not looked at.
  bool WriteSetting(int item);
  // Task 5: items 0x01 (every stage of the stage table, the current one last), 0x02, 0x07,
  // 0x0A, 0x05, 0x06, 0x08, 0x0B, then the key assignments.
  void WriteAllSettings();
  bool WriteKeyAssignments();
  // The macro image in 59-byte chunks, 10 ms apart.  True when every chunk went out.
  bool WriteMacroImage();
  void RestoreDefaults(int selector);
  // 06 0F 0xFF (no reply awaited), 3000 ms, then the profile set-up, a fresh read and the pages.
  void FactoryReset();

  // The main window's state kept here.
  void SetResetSelector(int selector) { m_reset_selector.store(selector); }
  int ResetSelector() const { return m_reset_selector.load(); }
  bool DataLoaded() const { return m_data_loaded.load(); }
  // The factory-reset action of the main window: the next task 1 reads again.
  void ClearDataLoaded() { m_data_loaded.store(false); }
  // The firmware versions of the last read ("1.0.10"; the receiver's is empty without one).
  std::wstring MouseFirmwareVersion() const;
  std::wstring ReceiverFirmwareVersion() const;
  // The DPI stage the mouse reported last, its battery, the connection byte of the last read
  // (0 when forgotten) and bytes 5..14 of the last status reply.
  int StageShown() const { return m_stage_shown.load(); }
  // The user picked a stage on the page: the mouse's next stage report is compared with it, so a
  // press of the mouse's DPI button back to the stage shown before is not taken for "no change".
  void SetStageShown(int stage) { m_stage_shown.store(stage); }
  int BatteryLevel() const { return m_battery.load(); }
  int Charging() const { return m_charging.load(); }
  int ConnectionByte() const { return m_connection.load(); }
  std::array<std::uint8_t, 10> RememberedStatus() const;
  // The device stopped answering (a command of a task got no reply) and has not answered a
  // status read since.  Settings tasks then send nothing; what they would have sent stays
  // stored and goes out when the device answers again.
  bool DeviceSilent() const { return m_silent.load(); }
  // What the catalog firmware checks (tasks 28..31) found last.
  const FirmwareCheck& Firmware() const { return m_firmware_check; }

 private:
  class Exchange;

  // Sends one command.  After a command of the current exchange got no answer every later one
  // fails at once: a device that stopped answering holds the worker for one command's retries,
  // not for every command of the task.
  bool Send(Report& report, bool waitReply);
  // The end of an exchange in which a command got no answer: the device is marked unreachable
  // and, unless the task was itself a refresh, read again through a refresh.
  void AfterUnanswered(DeviceTask task);
  int ActiveProfile();
  int ConfigInt(int profile, const std::wstring& key);
  void StoreStatus(const DeviceStatusBlock& status);
  void RefreshProfiles();
  void RefreshPages();
  bool HasLighting() const;
  void CameOnline();
  void InitialRead();
  void ReadAfterRefresh(unsigned waitMs, bool thenInitialRead);
  void RunFirmwareCheck(DeviceTask task);
  void RunServerTask(DeviceTask task);

  DeviceLink& m_link;
  DeviceView& m_view;
  SettingsStore& m_store;
  std::atomic<const DeviceCatalog*> m_catalog{nullptr};
  std::atomic<ServerUpdate*> m_server{nullptr};

  std::atomic<int> m_reset_selector{0};
  std::atomic<bool> m_data_loaded{false};
  std::atomic<int> m_stage_shown{0};
  std::atomic<int> m_battery{0};
  std::atomic<int> m_charging{0};
  std::atomic<int> m_connection{0};

  // One exchange at a time runs (on the worker, or on the test's thread); these are its state.
  int m_exchange_depth = 0;
  bool m_unanswered = false;
  DeviceTask m_exchange_task = DeviceTask::InitialRead;
  std::atomic<bool> m_silent{false};
  // Settings were stored while the device did not answer: the next successful read sends the
  // stored settings instead of storing the device's.
  std::atomic<bool> m_unsent{false};

  mutable std::mutex m_lock;  // guards the texts and the status bytes
  std::wstring m_mouse_firmware{kInitialMouseFirmware};
  std::wstring m_receiver_firmware;
  bool m_mouse_firmware_read = false;  // the mouse's version comes from a reply, not the default
  std::array<std::uint8_t, 10> m_status{};
  FirmwareCheck m_firmware_check;
};
