// A simulated USB device of the mouse family, as its firmware behaves: a wired mouse, a 2.4 GHz
// receiver (with its mouse linked, unlinked or switched off) or a device in its firmware
// recovery state.  It has the interfaces and top-level collections of a real one:
//   interface 0: mouse (usage page 0x0001, usage 0x0002)
//   interface 1: keyboard (0x0001/0x0006), consumer control (0x000C/0x0001) and the command
//                collection (0xFFB2/0x0001) that carries the configuration protocol
//   interface 2: the flashing collection (0xFFB1/0x0001)
// Firmware is flashed through the flashing collection (see SimFlashProtocol.h): the device
// switches into its recovery state (it leaves the bus and comes back as vendor 0x7768 with its
// recovery product id), takes an image, checks it and comes back as itself with the new version.
// It answers the commands on the command collection from its state, emits notification (byte 1
// 0xFA) and link-state (byte 0 0xC0) reports on demand, and misbehaves when told to.  A device is
// plugged into a SimHidBackend, which gives it nodes and opens it.  All operations are safe from
// any thread.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sim/SimDeviceState.h"
#include "sim/SimFlashProtocol.h"

namespace sim {

struct SimCollection {
  std::uint16_t usage_page = 0;
  std::uint16_t usage = 0;
};

struct SimInterface {
  int number = 0;
  std::vector<SimCollection> collections;
};

class SimDevice {
 public:
  enum class Kind { WiredMouse, Receiver, Recovery };
  static constexpr std::uint16_t kRecoveryVendorId = 0x7768;
  // Input reports a device keeps for a reader that does not read (older ones are lost, as on a
  // hidraw node).
  static constexpr std::size_t kInputQueueLimit = 64;

  static std::shared_ptr<SimDevice> WiredMouse(std::uint16_t vendorId, std::uint16_t productId);
  static std::shared_ptr<SimDevice> Receiver(std::uint16_t vendorId, std::uint16_t productId,
                                             MouseLink link = MouseLink::Linked);
  // Vendor 0x7768 with one of the recovery product ids; it has the collections of the others
  // but its boot loader does not speak the configuration protocol.
  static std::shared_ptr<SimDevice> Recovery(std::uint16_t productId);

  SimDevice(Kind kind, std::uint16_t vendorId, std::uint16_t productId);
  ~SimDevice();
  SimDevice(const SimDevice&) = delete;
  SimDevice& operator=(const SimDevice&) = delete;

  // Identity: the one the device shows on the bus now (in its recovery state vendor 0x7768 and
  // the recovery product id), and its own.
  Kind GetKind() const { return m_kind; }
  std::uint16_t VendorId() const { return m_in_recovery.load() ? kRecoveryVendorId : m_vendor_id; }
  std::uint16_t ProductId() const { return m_in_recovery.load() ? m_recovery_pid.load() : m_product_id; }
  std::uint16_t OwnVendorId() const { return m_vendor_id; }
  std::uint16_t OwnProductId() const { return m_product_id; }
  std::uint16_t ReleaseNumber() const;
  void SetReleaseNumber(std::uint16_t release);
  std::wstring ProductString() const;
  void SetProductString(const std::wstring& text);
  std::vector<SimInterface> Interfaces() const;
  int CommandInterfaceNumber() const { return 1; }
  // The usage of the vendor collection 0xFFB2 (1 on every real device).  Only before plugging.
  void SetCommandUsage(std::uint16_t usage);

  // Firmware state.
  SimDeviceState State() const;
  void SetState(const SimDeviceState& state);
  // Receivers: the mouse links (the receiver reports link state 1 and the mouse reports that it
  // came online) or goes away (link state 0).
  void SetMouseLink(MouseLink link);
  // Receivers: what a mouse waiting to be paired does once the receiver is put into pairing mode
  // (item 0x09).  Links: after `delay` on the current clock the mouse links (the link report and
  // the online notification follow at the next read of the command collection).  NeverLinks: the
  // receiver looks for `delay` and gives up.  None (the default): no mouse is waiting.
  enum class PairingOutcome { None, Links, NeverLinks };
  void SetPairingCandidate(PairingOutcome outcome, std::chrono::milliseconds delay);
  // The mouse's DPI button: next stage, reported with notification 2.
  void PressDpiButton();
  // The battery changed: reported with notification 3.
  void SetBattery(std::uint8_t level, std::uint8_t charging);
  // A button of the mouse (slot 0..8) is pressed.  The mouse acts on its record itself, except
  // for a host function (record 50 tt vv): that is reported with notification 0x50, type tt and
  // value vv.  True when a notification was sent.
  bool PressButton(int slot);

  // Unsolicited reports on the command collection.
  void EmitNotification(std::uint8_t event, std::uint8_t value1 = 0, std::uint8_t value2 = 0);
  void EmitLinkState(bool linked);
  void QueueInputReport(const std::vector<std::uint8_t>& report);

  // Flashing.  The product id the recovery state shows (by default the first model's: 0x6d25
  // for a mouse, 0x6425 for a receiver).
  void SetRecoveryProductId(std::uint16_t productId);
  bool InRecovery() const { return m_in_recovery.load(); }
  // Images flashed to completion so far.
  int FlashCount() const;

  // Misbehaviour.
  void SetSilent(bool silent);           // accepts every report, answers none
  void SetGarbageReplies(bool garbage);  // answers every report with noise
  void DropOffAfterWrites(int writes);   // the n-th next write is taken, then the device
                                         // leaves the bus before it replies (0: never)
  void SetAccessDenied(bool denied);     // its nodes cannot be opened by this user
  void DropOffAfterFlashChunks(int chunks);  // while flashing, leaves the bus after taking that
                                             // many image chunks (0: never)
  // Scripted replies: as long as the script has entries, every command report (a 64-byte report
  // with id 0x06) takes the next entry and is answered with it (an empty entry: no answer)
  // instead of by the firmware, which then changes nothing.
  void SetScriptedReplies(std::vector<std::vector<std::uint8_t>> replies);
  std::size_t ScriptedRepliesLeft() const;

  // What happened.
  std::vector<std::vector<std::uint8_t>> WrittenReports() const;  // on the command collection
  void ClearWrittenReports();
  std::uint64_t WriteCount() const;
  // Waits (in real time) until the command collection has taken `count` output reports in all;
  // false when the time ran out first.
  bool WaitForWriteCount(std::uint64_t count, std::chrono::milliseconds timeout) const;
  std::uint64_t ReadCount() const;  // reads of the command collection, answered or not
  std::size_t PendingInputReports() const;
  int OpenHandles(int interfaceNumber) const;
  int TotalOpens(int interfaceNumber) const;
  int MostOpenHandles(int interfaceNumber) const;  // the most handles open at once
  bool IsPlugged() const;

 private:
  friend class SimHidBackend;
  friend class SimHidHandle;

  enum class WriteOutcome { Taken, Refused, DropOff, Reenumerate };

  // Used by the backend and its handles.
  void MarkPlugged();
  void MarkUnplugged();
  std::uint64_t Generation() const;
  bool AccessDenied() const;
  void NoteOpened(int interfaceNumber);
  void NoteClosed(int interfaceNumber);
  WriteOutcome OnOutputReport(int interfaceNumber, std::uint64_t generation, const std::uint8_t* data,
                              std::size_t length);
  int ReadInput(int interfaceNumber, std::uint64_t generation, std::uint8_t* data, std::size_t length,
                int milliseconds);
  // The input signal of the command collection, as a hidraw node's descriptor behaves: readable
  // once a report was queued or the device was unplugged since the last reset.
  int InputSignal() const { return m_input_signal; }
  void ResetInputSignal();
  void RaiseInputSignal();  // with m_lock held

  // The firmware, with m_lock held.
  void Answer(const std::uint8_t* report);
  std::vector<std::uint8_t> StatusReply() const;
  bool ReachesMouse() const;
  void LinkMouse(MouseLink link);
  void AdvancePairing();
  void ApplySetting(const std::uint8_t* report);
  void ApplyKeys(const std::uint8_t* report);
  void ApplyMacroChunk(const std::uint8_t* report);
  void ApplyRestore(std::uint8_t selector);
  std::vector<std::uint8_t> ReceiverVersionReply() const;
  std::vector<std::uint8_t> Garbage();
  WriteOutcome OnFlashReport(const std::uint8_t* data, std::size_t length);
  void PushFlashInput(std::vector<std::uint8_t> report);
  void PushInput(std::vector<std::uint8_t> report);
  bool Valid(std::uint64_t generation) const { return m_plugged && generation == m_generation; }

  const Kind m_kind;
  const std::uint16_t m_vendor_id;
  const std::uint16_t m_product_id;

  mutable std::mutex m_lock;
  std::condition_variable m_input_ready;
  mutable std::condition_variable m_written_cv;
  std::uint16_t m_release = 0x0100;
  std::wstring m_product;
  std::uint16_t m_command_usage = 1;
  SimDeviceState m_state;
  PairingOutcome m_pairing_outcome = PairingOutcome::None;
  std::chrono::milliseconds m_pairing_delay{0};
  std::chrono::steady_clock::time_point m_pairing_started;

  bool m_plugged = false;
  std::uint64_t m_generation = 0;
  std::deque<std::vector<std::uint8_t>> m_input;
  std::deque<std::vector<std::uint8_t>> m_flash_input;  // replies on the flashing collection

  // The flashing state.
  std::atomic<bool> m_in_recovery{false};
  std::atomic<std::uint16_t> m_recovery_pid{0};
  bool m_image_started = false;
  bool m_image_verified = false;
  std::uint32_t m_image_length = 0;
  std::uint32_t m_image_crc = 0;
  std::uint8_t m_image_version[3] = {0, 0, 0};
  std::vector<std::uint8_t> m_image;
  int m_flash_drop_after = 0;
  int m_flash_count = 0;

  const int m_input_signal;  // an eventfd

  bool m_silent = false;
  bool m_garbage = false;
  int m_drop_after = 0;
  bool m_access_denied = false;
  std::deque<std::vector<std::uint8_t>> m_script;
  std::uint32_t m_noise = 0x2545F491u;

  std::deque<std::vector<std::uint8_t>> m_written;
  std::uint64_t m_write_count = 0;
  std::uint64_t m_read_count = 0;
  int m_open[3] = {0, 0, 0};
  int m_total_opens[3] = {0, 0, 0};
  int m_most_open[3] = {0, 0, 0};
};

}  // namespace sim
