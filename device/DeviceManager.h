// The process-wide record of the supported USB identities, the command interfaces that are open
// (with link state and battery of each), the model the user selected and the interface commands
// go to.  SendCommand is the one way a report reaches a mouse.
//
// Threads: enumeration, commands and polls run on a device worker (the main window's, or the
// pairing dialog's while it is open); the lookups of hot-plug matching run on the UI thread.
// Two locks: the device-manager lock guards the lists and every field of the records and is
// never held while talking to a device, so a lookup never waits for a slow device; the transport
// lock lets one thread at a time talk to the devices and is held by everything that does I/O or
// closes a device.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "device/HidBackend.h"
#include "device/SupportedDeviceRegistry.h"
#include "platform/ThreadAnnotations.h"
#include "platform/window/DeviceNotification.h"

struct SupportedDevice {
  int vid = 0;
  int pid = 0;
  std::wstring text;  // always empty
  int dev_type = 0;
  int dev_mode = 0;
};

// Link states of an open device.
constexpr int kLinkNone = 0;         // not established, or the mouse did not answer
constexpr int kLinkReachable = 1;    // the mouse answers
constexpr int kLinkMouseAbsent = 2;  // a receiver whose mouse is not connected

// What is known about an open command interface (a copy of it is what CollectOpenDevices gives).
struct OpenDeviceInfo {
  int index = 0;  // position in the open-device list when it was opened
  unsigned short vendor_id = 0;
  unsigned short product_id = 0;
  std::string path;
  std::wstring product;
  int release_number = 0;
  int dev_type = 0;  // 0: the device did not answer the info query
  int dev_mode = 0;  // 0 by cable, 1 through the receiver
  int link_state = kLinkNone;
  // Byte 12 of the info query's status reply: the mouse answered (through a receiver: it is
  // linked).  A receiver without its mouse still answers with its own version.
  bool mouse_reachable = false;
  int charging = 0;
  int battery = 0;
  // The firmware version bytes of the info query's status reply: byte 10 (first and second
  // part as two hexadecimal digits) and byte 9 (third part); 0 when it did not answer.
  int fw_major_minor = 0;
  int fw_patch = 0;
  bool connected = true;  // false once a read or write found the device gone
};

// An open command interface.
struct OpenDevice : OpenDeviceInfo {
  std::unique_ptr<HidDevice> device;  // null once the device is gone
  std::wstring last_error;
  // Unsolicited reports that arrived while a command waited for its reply; the next poll hands
  // them on first.
  std::deque<std::vector<unsigned char>> held_reports;
};

// One report of a poll pass and the model of the device it came from.
struct PolledReport {
  unsigned char data[kReportLength + 1] = {};
  int length = 0;
  int dev_type = 0;
};

class DeviceManager : public SupportedDeviceRegistry {
 public:
  static constexpr int kRecoveryVendorId = 0x7768;
  static constexpr std::size_t kHeldReportLimit = 16;

  // The program's instance, created on first use.
  static DeviceManager& Instance();

  DeviceManager();
  ~DeviceManager() override;
  DeviceManager(const DeviceManager&) = delete;
  DeviceManager& operator=(const DeviceManager&) = delete;

  // The HID library in use: hidapi unless another backend was installed (the simulator, for
  // --simulate and tests).  Installing one closes every open device first; null restores hidapi.
  void SetBackend(HidBackend* backend);
  HidBackend& Backend();

  // Supported identities, in catalog order.
  void AddSupportedDevice(int vid, int pid, const std::wstring& text, int dev_type, int dev_mode) override;
  void ClearSupportedDevices() override;
  bool IsSupported(int vid, int pid) const;
  int SupportedDevType(int vid, int pid) const;  // of the first match, 0 when none
  int SupportedDevMode(int vid, int pid) const;
  std::vector<SupportedDevice> SupportedDevices() const;

  // Opens every present command interface of a supported identity, appends it to the open-device
  // list and asks it for its state (QueryDeviceInfo).  Each node is opened once; interfaces that
  // cannot be opened are skipped (those refused for lack of permission are remembered, see
  // InaccessibleDevices).  Marks the manager as opened.
  void EnumerateDevice();
  // Clears the opened flag and closes every open device.
  void CloseAll();
  bool IsOpened() const;
  void SetOpened(bool opened);

  // Nodes of supported command interfaces that the last enumeration could not open because this
  // user lacks the permission.
  std::vector<std::string> InaccessibleDevices() const;

  int OpenDeviceCount() const;
  // False when nothing is open; else copies of all open devices (selected type 0) or of those of
  // the selected type.
  bool CollectOpenDevices(std::vector<OpenDeviceInfo>& list) const;
  // Copies of every open device, whatever model is selected (orvekctl's list).
  std::vector<OpenDeviceInfo> AllOpenDevices() const;

  int GetSelectedType() const;
  void SetSelectedType(int dev_type);

  // 0: the selected model is open by cable and answering; 1: through its receiver with the mouse
  // linked; -1: neither.
  int GetCurrentDevMode() const;
  // The interface commands go to (see the .cpp for the rule); null when none.  The pointer may
  // only be used by the thread that talks to the devices.
  HidDevice* GetCommandChannel();
  void ClearCommandChannel();
  // 1 with the ids of the open device of the selected type in that mode with its mouse reachable,
  // or else of its receiver whatever the link; -1 (ids 0) when there is none.
  int GetDeviceIds(int mode, int& vid, int& pid) const;
  int FindOpenDevice(int vid, int pid, int dev_mode) const;  // index in the list or -1
  void SetLinkStateByIds(int vid, int pid, int state);

  // Writes a 64-byte report (byte 0 the report id) to the command channel.  With waitReply the
  // reply replaces the report; without a reply the report keeps the command.  True when the last
  // write or read moved data.
  bool SendCommand(std::span<unsigned char, kReportLength> report, bool waitReply);
  // The same, to the first open receiver of the selected model whatever its mouse's link (a
  // receiver without a mouse is no command channel, but it is the one to put into pairing
  // mode).  False when no such receiver is open.
  bool SendReceiverCommand(std::span<unsigned char, kReportLength> report, bool waitReply);

  // One pass of the idle poll: one read of up to 10 ms on every open device.  Link-state reports
  // update the link state of the devices with that identity.  `buffer` gets the last report read
  // in the pass (cleared when there was none) and devType the model of its device.  False only
  // when the manager is not opened.
  bool PollNotifications(std::span<unsigned char, kReportLength + 1> buffer, int& devType);
  // The same pass, keeping every report read, oldest first.
  bool PollNotifications(std::vector<PolledReport>& reports);
  // The same pass, cut short as soon as `stop` answers true (asked between reads of at most
  // 2 ms): the worker stops listening when a task is queued.
  bool PollNotifications(std::vector<PolledReport>& reports, const std::function<bool()>& stop);
  // The idle listening of the device worker, in two steps that never lose a report between them.
  // TakeWaitingReports: every report the open devices hold or have waiting, read without waiting
  // (link-state reports applied as in a poll pass); each device's input signal is reset before
  // it is read.  Stops early when `stop` answers true.  False only when the manager is not
  // opened.
  bool TakeWaitingReports(std::vector<PolledReport>& reports, const std::function<bool()>& stop);
  // WaitForInput: blocks until an open device signals input (only with `listen`), `wakeFd` is
  // readable, or the open devices change (opened, closed, found gone).  Returns at once when a
  // device holds reports already; waits at most one poll read time when an open device offers
  // no input descriptor.  It does not read `wakeFd`: its owner empties it.  Never holds the
  // transport lock, so commands and refreshes go on meanwhile.
  void WaitForInput(int wakeFd, bool listen);

  // Reads pending link-state reports of the selected model's receivers.
  void PollLinkState();

  // Asks a newly opened device for its state (command 06 05) and sets link state, battery and
  // charging; a device that answers without firmware version gets dev_type 0.
  void QueryDeviceInfo(OpenDevice& device);

  // Whether the HID node behind an interface path (or a plain node path) carries the command
  // collection.  Read from the enumeration: the node is not opened.
  bool ProbeCommandInterface(const std::string& path);

  // Registers a window for arrivals and removals of HID device interfaces (WM_DEVICECHANGE);
  // null when the window cannot be registered.
  static plat::HDEVNOTIFY RegisterForDeviceNotifications(plat::HWND window);

  // Whether a device of vendor 0x7768 with that product id (a mouse or receiver in its firmware
  // recovery state) offers its command collection.
  bool IsRecoveryDevicePresent(int pid);

 private:
  OpenDevice* ChannelRecordLocked() ORVEK_REQUIRES(m_lock);
  // The open devices that may hold or send a report; false while the manager is closed.
  bool ReadableDevices(std::vector<OpenDevice*>& devices) ORVEK_EXCLUDES(m_lock);
  bool SendTo(OpenDevice& record, std::span<unsigned char, kReportLength> report, bool waitReply);
  // Reads one input report from a device; held reports come first.  Returns what the read
  // returned; a read that found the device gone marks it so.
  int ReadReport(OpenDevice& record, unsigned char* data, std::size_t length, int milliseconds);
  void ApplyLinkReport(const OpenDevice& record, const unsigned char* data);
  void MarkGone(OpenDevice& record);
  // Tells a waiter in WaitForInput that the open devices changed.
  void SignalChange();
  // Waits for the reply to `command` (byte 1 of the frame): up to 10 reads of 100 ms with 10 ms
  // pauses.  Unsolicited reports read meanwhile are held for the idle poll.
  int ReadReply(OpenDevice& record, unsigned char command, unsigned char* reply);

  mutable plat::Mutex m_lock;      // the device-manager lock
  std::recursive_mutex m_io_lock;  // the transport lock
  bool m_opened ORVEK_GUARDED_BY(m_lock) = false;
  std::vector<std::unique_ptr<OpenDevice>> m_open ORVEK_GUARDED_BY(m_lock);
  std::vector<SupportedDevice> m_supported ORVEK_GUARDED_BY(m_lock);
  int m_selected_type ORVEK_GUARDED_BY(m_lock) = 0;
  OpenDevice* m_channel ORVEK_GUARDED_BY(m_lock) = nullptr;
  std::vector<std::string> m_inaccessible ORVEK_GUARDED_BY(m_lock);

  HidBackend* m_backend = nullptr;
  std::unique_ptr<HidBackend> m_hidapi;
  const int m_change_signal;  // an eventfd
};
