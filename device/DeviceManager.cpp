/*
 * Keeps the HID side of the device link: a table of supported vendor/product identities, the
 * records of the devices opened from it, the choice of command channel, and the transport that
 * writes command reports and reads their replies. EnumerateDevice opens the command-collection
 * node of each supported identity and asks it for its status. SendCommand and SendReceiverCommand
 * pick a record under the table lock, then do the I/O while holding only the recursive transport
 * lock, which also serialises polls and link-state reads. Reports that a device sends unasked
 * while a reply is awaited are held on its record and handed out first by later polls. An eventfd
 * is raised whenever the open set or the opened flag changes, so a thread blocked in WaitForInput
 * looks again.
 */
#include "device/DeviceManager.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cstring>
#include <set>

#include "device/HidApiBackend.h"
#include "device/TracedHidDevice.h"
#include "platform/os/Clock.h"
#include "platform/os/Trace.h"

namespace {

// The waits of the transport: the device is given this long to answer.
constexpr int kReplyReads = 10;
// One reply read waits up to 100 ms and an empty read is followed by a 10 ms pause, so with 10
// reads a command waits about 10 × 110 = 1100 ms at most before giving up.
constexpr int kReplyReadTimeoutMs = 100;
constexpr int kEmptyReadPauseMs = 10;
// A status query is written up to 10 times, with 20 ms between unanswered attempts.
constexpr int kInfoAttempts = 10;
constexpr int kInfoAttemptPauseMs = 20;
// A poll reads each device for 10 ms; with a stop check the same 10 ms is spent as up to five 2 ms
// reads.
constexpr int kPollReadTimeoutMs = 10;
constexpr int kPollSliceMs = 2;
// Reports taken from one device in one go of the idle listening; more wait for the next go.
constexpr int kWaitingReportsPerDevice = 16;

// A status request is the report id and the status command followed by zeros. Incoming reports are
// told apart by these values: a link-state report starts with kLinkStateReport, and a notification
// has kNotificationCode in its second byte.
constexpr unsigned char kReportId = 0x06;
constexpr unsigned char kStatusCommand = 0x05;
constexpr unsigned char kNotificationCode = 0xFA;
constexpr unsigned char kLinkStateReport = 0xC0;

// Only the node listing this usage page and usage is opened or probed; the device's other
// collections are ignored.
bool IsCommandCollection(const HidDeviceInfo& entry) {
  return entry.usage_page == kCommandUsagePage && entry.usage == kCommandUsage;
}

// Reports a device sends on its own (never the reply to a command).
bool IsUnsolicited(const unsigned char* data, int length) {
  // The length checks come first, so byte 1 is read only when at least two bytes arrived.
  return length > 0 && (data[0] == kLinkStateReport || (length > 1 && data[1] == kNotificationCode));
}

bool SameNode(const std::string& a, const std::string& b) {
  // Compares two paths without regard to case; the size check comes first so std::equal can walk
  // both in step.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

// "HID#VID_xxxx&PID_xxxx&MI_nn#<node>" names the node after the last "#"; a plain node path
// names itself.
std::string NodeOfInterfacePath(const std::string& path) {
  // Example: "a#b#node" gives "node". A path ending in '#' gives an empty node, which
  // ProbeCommandInterface rejects.
  std::size_t hash = path.rfind('#');
  return hash == std::string::npos ? path : path.substr(hash + 1);
}

}  // namespace

DeviceManager& DeviceManager::Instance() {
  // Constructed on first use and shared by every caller that takes the default.
  static DeviceManager instance;
  return instance;
}

// A failed eventfd leaves -1, and every signal and wait below then skips it.
DeviceManager::DeviceManager() : m_change_signal(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

DeviceManager::~DeviceManager() {
  // The devices are closed first, because CloseAll raises the signal that is closed next.
  CloseAll();
  if (m_change_signal >= 0) ::close(m_change_signal);
}

void DeviceManager::SignalChange() {
  if (m_change_signal < 0) return;
  const std::uint64_t one = 1;
  [[maybe_unused]] ssize_t written = ::write(m_change_signal, &one, sizeof one);
}

void DeviceManager::SetBackend(HidBackend* backend) {
  // The transport lock is taken first so that no command or poll is in flight while the old
  // backend's devices close. CloseAll takes the table lock itself, so it runs before the guard
  // below. Passing null makes the next Backend call fall back to the built-in hidapi backend.
  std::lock_guard<std::recursive_mutex> io(m_io_lock);
  CloseAll();
  plat::MutexLock guard(m_lock);
  m_backend = backend;
  m_inaccessible.clear();
}

HidBackend& DeviceManager::Backend() {
  plat::MutexLock guard(m_lock);
  // An injected backend wins; otherwise one hidapi backend is created on first use and kept.
  if (m_backend != nullptr) return *m_backend;
  if (!m_hidapi) m_hidapi = std::make_unique<HidApiBackend>();
  return *m_hidapi;
}

// ---- supported identities ----

void DeviceManager::AddSupportedDevice(int vid, int pid, const std::wstring& text, int dev_type, int dev_mode) {
  plat::MutexLock guard(m_lock);
  // A repeated vid/pid pair is appended again; the lookups below return the first match, and an
  // identity not in the table gives type 0 and mode 0.
  m_supported.push_back(SupportedDevice{vid, pid, text, dev_type, dev_mode});
}

void DeviceManager::ClearSupportedDevices() {
  plat::MutexLock guard(m_lock);
  m_supported.clear();
}

bool DeviceManager::IsSupported(int vid, int pid) const {
  plat::MutexLock guard(m_lock);
  return std::any_of(m_supported.begin(), m_supported.end(),
                     [&](const SupportedDevice& s) { return s.vid == vid && s.pid == pid; });
}

int DeviceManager::SupportedDevType(int vid, int pid) const {
  plat::MutexLock guard(m_lock);
  for (const SupportedDevice& s : m_supported) {
    if (s.vid == vid && s.pid == pid) return s.dev_type;
  }
  return 0;
}

int DeviceManager::SupportedDevMode(int vid, int pid) const {
  plat::MutexLock guard(m_lock);
  for (const SupportedDevice& s : m_supported) {
    if (s.vid == vid && s.pid == pid) return s.dev_mode;
  }
  return 0;
}

std::vector<SupportedDevice> DeviceManager::SupportedDevices() const {
  plat::MutexLock guard(m_lock);
  return m_supported;
}

// ---- opening and closing ----

void DeviceManager::EnumerateDevice() {
  std::lock_guard<std::recursive_mutex> io(m_io_lock);
  HidBackend& backend = Backend();
  const std::vector<HidDeviceInfo> entries = backend.Enumerate();

  std::set<std::string> tried;
  std::vector<std::string> inaccessible;
  for (const HidDeviceInfo& entry : entries) {
    // Entries are filtered in this order: supported identity, command collection, first time this
    // path appears in this pass, not already open. Devices opened earlier stay open, so a full
    // reopen needs CloseAll first.
    if (!IsSupported(entry.vendor_id, entry.product_id)) continue;
    // hidraw lists a node once per collection: only the node holding the command collection is
    // opened, and only once.
    if (!IsCommandCollection(entry)) continue;
    if (!tried.insert(entry.path).second) continue;
    {
      plat::MutexLock guard(m_lock);
      bool open =
          std::any_of(m_open.begin(), m_open.end(), [&](const auto& r) { return r->device && r->path == entry.path; });
      if (open) continue;
    }

    HidOpenStatus status = HidOpenStatus::Failed;
    // Opening and the status query run outside the table lock because they do I/O. The record
    // joins m_open only afterwards, so other threads never see a half-filled record.
    std::unique_ptr<HidDevice> device = TracedHidDevice::WrapIfTracing(backend.OpenPath(entry.path, &status), entry.path);
    if (!device) {
      // Only permission failures count as inaccessible. The list replaces the previous one below,
      // so it names only this pass's failures.
      if (status == HidOpenStatus::PermissionDenied) inaccessible.push_back(entry.path);
      ORVEK_TRACE("cannot open %s (%04x:%04x): %s", entry.path.c_str(), entry.vendor_id, entry.product_id,
                  status == HidOpenStatus::PermissionDenied ? "permission denied"
                  : status == HidOpenStatus::NotFound     ? "no such device"
                                                           : "open failed");
      continue;
    }
    auto record = std::make_unique<OpenDevice>();
    record->vendor_id = entry.vendor_id;
    record->product_id = entry.product_id;
    record->path = entry.path;
    if (!device->GetProductString(record->product)) record->product.clear();
    record->release_number = entry.release_number;
    record->dev_type = SupportedDevType(entry.vendor_id, entry.product_id);
    record->dev_mode = SupportedDevMode(entry.vendor_id, entry.product_id);
    record->device = std::move(device);
    QueryDeviceInfo(*record);

    plat::MutexLock guard(m_lock);
    // The index is the record's position in m_open when it was added.
    record->index = static_cast<int>(m_open.size());
    m_open.push_back(std::move(record));
  }

  plat::MutexLock guard(m_lock);
  m_inaccessible = std::move(inaccessible);
  // Commands and polls may go out from now on; the pairing worker relies on that as much as
  // the device refresh.
  m_opened = true;
  // Raised even when nothing was opened, so a waiter rebuilds its descriptor set.
  SignalChange();
}

void DeviceManager::CloseAll() {
  std::lock_guard<std::recursive_mutex> io(m_io_lock);
  // The records are moved out under the table lock and destroyed after it is released, so closing
  // devices never blocks readers of the table. The cached channel is dropped too, because it
  // points into the moved records.
  std::vector<std::unique_ptr<OpenDevice>> closing;
  {
    plat::MutexLock guard(m_lock);
    m_opened = false;
    m_channel = nullptr;
    closing.swap(m_open);
  }
  closing.clear();  // closes the devices, outside the device-manager lock
  SignalChange();
}

bool DeviceManager::IsOpened() const {
  plat::MutexLock guard(m_lock);
  return m_opened;
}

void DeviceManager::SetOpened(bool opened) {
  {
    plat::MutexLock guard(m_lock);
    // An unchanged flag raises no signal.
    if (m_opened == opened) return;
    m_opened = opened;
  }
  SignalChange();  // a waiter listens to the devices only while opened
}

std::vector<std::string> DeviceManager::InaccessibleDevices() const {
  plat::MutexLock guard(m_lock);
  return m_inaccessible;
}

int DeviceManager::OpenDeviceCount() const {
  plat::MutexLock guard(m_lock);
  return static_cast<int>(m_open.size());
}

bool DeviceManager::CollectOpenDevices(std::vector<OpenDeviceInfo>& list) const {
  plat::MutexLock guard(m_lock);
  list.clear();
  // Returns true whenever any device is open, even if the type filter leaves the list empty;
  // selected type 0 lists every record. Each record is copied as its OpenDeviceInfo part only.
  if (m_open.empty()) return false;
  for (const auto& record : m_open) {
    if (m_selected_type == 0 || record->dev_type == m_selected_type) {
      list.push_back(static_cast<const OpenDeviceInfo&>(*record));
    }
  }
  return true;
}

std::vector<OpenDeviceInfo> DeviceManager::AllOpenDevices() const {
  plat::MutexLock guard(m_lock);
  std::vector<OpenDeviceInfo> list;
  for (const auto& record : m_open) list.push_back(static_cast<const OpenDeviceInfo&>(*record));
  return list;
}

// ---- selection ----

int DeviceManager::GetSelectedType() const {
  plat::MutexLock guard(m_lock);
  return m_selected_type;
}

void DeviceManager::SetSelectedType(int dev_type) {
  plat::MutexLock guard(m_lock);
  m_selected_type = dev_type;
}

int DeviceManager::GetCurrentDevMode() const {
  plat::MutexLock guard(m_lock);
  // Cable (0) is checked before receiver (1), so a reachable cable connection wins. Example: a
  // reachable receiver and an unreachable cable give 1. The result is -1 when the selected type
  // has no reachable record.
  for (int mode : {0, 1}) {
    for (const auto& r : m_open) {
      if (r->dev_type == m_selected_type && r->dev_mode == mode && r->link_state == kLinkReachable) return mode;
    }
  }
  return -1;
}

// The cached channel when there is one; else the first open device of the selected type by
// cable; else the first through a receiver, but only while its mouse is reachable.
OpenDevice* DeviceManager::ChannelRecordLocked() {
  // The caller holds m_lock. A receiver whose mouse is not reachable returns null without being
  // cached, so the next call looks again. Only the first receiver of the type is considered. A
  // cached record stays until ClearCommandChannel, SetLinkStateByIds, MarkGone or CloseAll drops
  // it.
  if (m_channel != nullptr) return m_channel;
  for (const auto& r : m_open) {
    if (r->device && r->dev_type == m_selected_type && r->dev_mode == 0) return m_channel = r.get();
  }
  for (const auto& r : m_open) {
    if (r->device && r->dev_type == m_selected_type && r->dev_mode == 1) {
      if (r->link_state != kLinkReachable) return nullptr;
      return m_channel = r.get();
    }
  }
  return nullptr;
}

HidDevice* DeviceManager::GetCommandChannel() {
  plat::MutexLock guard(m_lock);
  OpenDevice* record = ChannelRecordLocked();
  return record != nullptr ? record->device.get() : nullptr;
}

void DeviceManager::ClearCommandChannel() {
  plat::MutexLock guard(m_lock);
  m_channel = nullptr;
}

int DeviceManager::GetDeviceIds(int mode, int& vid, int& pid) const {
  plat::MutexLock guard(m_lock);
  for (const auto& r : m_open) {
    // First a reachable record of the requested mode, then any receiver of the selected type,
    // reachable or not. Example: mode 0 is asked, no cable is reachable, and a receiver is open
    // without its mouse; the result is the receiver's ids and 1. Otherwise both ids are 0 and the
    // result is -1.
    if (r->dev_type == m_selected_type && r->dev_mode == mode && r->link_state == kLinkReachable) {
      vid = r->vendor_id;
      pid = r->product_id;
      return 1;
    }
  }
  for (const auto& r : m_open) {
    if (r->dev_type == m_selected_type && r->dev_mode == 1) {
      vid = r->vendor_id;
      pid = r->product_id;
      return 1;
    }
  }
  vid = 0;
  pid = 0;
  return -1;
}

int DeviceManager::FindOpenDevice(int vid, int pid, int dev_mode) const {
  plat::MutexLock guard(m_lock);
  // The position in m_open, counting records whose device is gone, since MarkGone keeps them; -1
  // when none matches.
  for (std::size_t i = 0; i < m_open.size(); ++i) {
    const OpenDevice& r = *m_open[i];
    if (r.vendor_id == vid && r.product_id == pid && r.dev_mode == dev_mode) return static_cast<int>(i);
  }
  return -1;
}

void DeviceManager::SetLinkStateByIds(int vid, int pid, int state) {
  plat::MutexLock guard(m_lock);
  // Every record with this pair is updated, not only the first.
  for (const auto& r : m_open) {
    if (r->vendor_id != vid || r->product_id != pid) continue;
    r->link_state = state;
    // A receiver that lost its mouse must stop taking commands (and take them again once the
    // mouse is back): choose the channel afresh.
    if (m_channel == r.get()) m_channel = nullptr;
  }
}

// ---- transport ----

void DeviceManager::MarkGone(OpenDevice& record) {
  std::unique_ptr<HidDevice> closing;
  {
    plat::MutexLock guard(m_lock);
    // A record that is already gone returns at once, so repeated failures signal only once. The
    // record stays in m_open with no device; the device is closed when `closing` leaves scope,
    // outside the table lock.
    if (!record.device) return;
    record.last_error = record.device->LastError();
    closing = std::move(record.device);
    record.connected = false;
    record.link_state = kLinkNone;
    if (m_channel == &record) m_channel = nullptr;
  }
  SignalChange();
}

void DeviceManager::ApplyLinkReport(const OpenDevice& record, const unsigned char* data) {
  // Byte 1 equal to 1 means reachable, and any other value marks the mouse absent. The state
  // applies to every record with this record's ids.
  SetLinkStateByIds(record.vendor_id, record.product_id, data[1] == 1 ? kLinkReachable : kLinkMouseAbsent);
}

int DeviceManager::ReadReply(OpenDevice& record, unsigned char command, unsigned char* reply) {
  int last = 0;
  for (int i = 0; i < kReplyReads; ++i) {
    // The result is -1 when the device is gone or goes away, and 0 when no reply arrived within
    // the reads.
    if (!record.device) return -1;
    unsigned char in[kReportLength + 1] = {};
    last = record.device->ReadTimeout(in, kReportLength, kReplyReadTimeoutMs);
    if (last < 0) {
      MarkGone(record);
      return -1;
    }
    if (last == 0) {
      plat::Sleep(kEmptyReadPauseMs);
      continue;
    }
    // A notification or link-state report that crossed the command is not its reply: keep it
    // for the idle poll and wait on.
    if (command != kNotificationCode && IsUnsolicited(in, last)) {
      if (in[0] == kLinkStateReport) {
        ApplyLinkReport(record, in);
      } else {
        record.held_reports.emplace_back(in, in + last);
        // At most kHeldReportLimit reports are held; the oldest is dropped first.
        if (record.held_reports.size() > kHeldReportLimit) record.held_reports.pop_front();
      }
      // Reset so that an unsolicited report on the last read does not make its length the result;
      // a run without a reply ends with 0.
      last = 0;
      continue;
    }
    std::memcpy(reply, in, static_cast<std::size_t>(last));
    return last;
  }
  ORVEK_TRACE("no reply to command %02x from %s after %d reads", command, record.path.c_str(), kReplyReads);
  return last;
}

int DeviceManager::ReadReport(OpenDevice& record, unsigned char* data, std::size_t length, int milliseconds) {
  // Held reports go out first, truncated to length, without touching the device, so a gone record
  // can still deliver what it held.
  if (!record.held_reports.empty()) {
    std::vector<unsigned char> report = std::move(record.held_reports.front());
    record.held_reports.pop_front();
    std::size_t n = std::min(length, report.size());
    std::memcpy(data, report.data(), n);
    return static_cast<int>(n);
  }
  if (!record.device) return -1;
  int n = record.device->ReadTimeout(data, length, milliseconds);
  // Only a negative read marks the record gone; 0 is a timeout.
  if (n < 0) MarkGone(record);
  return n;
}

void DeviceManager::QueryDeviceInfo(OpenDevice& record) {
  // Recursive, because EnumerateDevice calls this while it holds the transport lock.
  std::lock_guard<std::recursive_mutex> io(m_io_lock);
  {
    plat::MutexLock guard(m_lock);
    record.link_state = kLinkNone;
  }
  unsigned char reply[kReportLength + 1] = {};
  bool answered = false;
  for (int attempt = 0; attempt < kInfoAttempts && !answered && record.device; ++attempt) {
    // The reply is cleared before each attempt, so a failed last attempt leaves zeros and the
    // record counts as unanswered.
    std::memset(reply, 0, sizeof reply);
    unsigned char command[kReportLength] = {kReportId, kStatusCommand};
    if (record.device->Write(command, kReportLength) > 0) {
      std::memset(reply, 0, sizeof reply);
      answered = ReadReply(record, kStatusCommand, reply) > 0;
    } else {
      record.last_error = record.device->LastError();
    }
    if (!answered && record.device) {
      ORVEK_TRACE("status attempt %d of %d to %s unanswered", attempt + 1, kInfoAttempts, record.path.c_str());
      plat::Sleep(kInfoAttemptPauseMs);
    }
  }
  plat::MutexLock guard(m_lock);
  record.fw_patch = reply[9];
  record.fw_major_minor = reply[10];
  // Bytes 9 and 10 hold the firmware version. Either being nonzero counts as an answer, and then
  // byte 13 gives the battery and byte 14 the charging state.
  if (reply[9] != 0 || reply[10] != 0) {
    record.battery = reply[13];
    record.charging = reply[14];
    record.link_state = kLinkReachable;
    // A receiver answers with its own version even without its mouse: byte 12 tells.
    record.mouse_reachable = reply[12] != 0;
  } else {
    // No firmware version: a receiver without its mouse, or a device that did not answer.
    record.dev_type = 0;
    // With dev_type 0 the record falls out of every per-type selection; only listings with
    // selected type 0, or lookups by ids, still see it.
    record.link_state = kLinkNone;
    record.mouse_reachable = false;
  }
}

bool DeviceManager::SendCommand(std::span<unsigned char, kReportLength> report, bool waitReply) {
  std::lock_guard<std::recursive_mutex> io(m_io_lock);
  OpenDevice* record = nullptr;
  {
    plat::MutexLock guard(m_lock);
    // Nothing goes out while the manager is closed or when no channel qualifies; both cases return
    // false.
    if (!m_opened) return false;
    record = ChannelRecordLocked();
    if (record == nullptr) return false;
  }
  return SendTo(*record, report, waitReply);
}

bool DeviceManager::SendReceiverCommand(std::span<unsigned char, kReportLength> report, bool waitReply) {
  std::lock_guard<std::recursive_mutex> io(m_io_lock);
  OpenDevice* record = nullptr;
  {
    plat::MutexLock guard(m_lock);
    if (!m_opened) return false;
    for (const auto& r : m_open) {
      // Unlike the command channel, this takes the first receiver of the selected type whether or
      // not its mouse is reachable, and caches nothing.
      if (r->device && r->dev_type == m_selected_type && r->dev_mode == 1) {
        record = r.get();
        break;
      }
    }
    if (record == nullptr) return false;
  }
  return SendTo(*record, report, waitReply);
}

// With the transport lock held.
bool DeviceManager::SendTo(OpenDevice& record, std::span<unsigned char, kReportLength> report, bool waitReply) {
  if (!record.device) return false;
  unsigned char buffer[kReportLength];
  // The buffer is refilled with the request before the reply is read. ReadReply copies only the
  // bytes it received, so the report comes back as the reply followed by the rest of the request,
  // and unchanged when no reply came. Example: an 8-byte reply replaces bytes 0 to 7 only.
  std::memcpy(buffer, report.data(), kReportLength);
  // hidraw sends exactly what it is given: always the whole report.
  int last = record.device->Write(buffer, kReportLength);
  if (last < 0) record.last_error = record.device->LastError();
  if (last > 0 && waitReply) {
    std::memcpy(buffer, report.data(), kReportLength);
    last = ReadReply(record, report[1], buffer);
    std::memcpy(report.data(), buffer, kReportLength);
  }
  // True only when the write succeeded and, if a reply was awaited, one arrived.
  return last > 0;
}

bool DeviceManager::ReadableDevices(std::vector<OpenDevice*>& devices) {
  plat::MutexLock guard(m_lock);
  // Returns false while closed. Gone records are still listed while they hold reports, so those
  // reports are not lost.
  if (!m_opened) return false;
  for (const auto& r : m_open) {
    if (r->device || !r->held_reports.empty()) devices.push_back(r.get());
  }
  return true;
}

bool DeviceManager::PollNotifications(std::vector<PolledReport>& reports) {
  return PollNotifications(reports, nullptr);
}

bool DeviceManager::PollNotifications(std::vector<PolledReport>& reports, const std::function<bool()>& stop) {
  std::lock_guard<std::recursive_mutex> io(m_io_lock);
  std::vector<OpenDevice*> devices;
  if (!ReadableDevices(devices)) return false;
  for (OpenDevice* record : devices) {
    // The stop check runs between devices and between slices; a stop leaves the reports taken so
    // far in the vector.
    if (stop && stop()) break;
    PolledReport report;
    if (!stop) {
      report.length = ReadReport(*record, report.data, kReportLength, kPollReadTimeoutMs);
    } else {
      // The same 10 ms, in slices, so that whoever waits for the devices is not kept waiting.
      for (int waited = 0; waited < kPollReadTimeoutMs; waited += kPollSliceMs) {
        report.length = ReadReport(*record, report.data, kReportLength, kPollSliceMs);
        if (report.length != 0 || stop()) break;
      }
    }
    if (report.length <= 0) continue;
    // A link-state report updates the link state and is still returned to the caller.
    if (report.data[0] == kLinkStateReport) ApplyLinkReport(*record, report.data);
    {
      plat::MutexLock guard(m_lock);
      report.dev_type = record->dev_type;
    }
    reports.push_back(report);
  }
  return true;
}

bool DeviceManager::PollNotifications(std::span<unsigned char, kReportLength + 1> buffer, int& devType) {
  std::vector<PolledReport> reports;
  bool opened = PollNotifications(reports);
  // Only the poll's last report is kept, and earlier ones are dropped. With no report, the buffer
  // and devType are zeroed.
  std::fill(buffer.begin(), buffer.end(), 0);
  devType = 0;
  if (!reports.empty()) {
    std::memcpy(buffer.data(), reports.back().data, buffer.size());
    devType = reports.back().dev_type;
  }
  return opened;
}

bool DeviceManager::TakeWaitingReports(std::vector<PolledReport>& reports, const std::function<bool()>& stop) {
  std::lock_guard<std::recursive_mutex> io(m_io_lock);
  std::vector<OpenDevice*> devices;
  if (!ReadableDevices(devices)) return false;
  for (OpenDevice* record : devices) {
    // Reset before reading: a report that arrives after the last read raises the signal again.
    if (record->device) record->device->ResetInputSignal();
    // At most 16 reports per device per call, each read with a zero timeout so the call never
    // blocks on a device; the rest wait for the next call.
    for (int taken = 0; taken < kWaitingReportsPerDevice; ++taken) {
      // A stop returns true at once with the reports taken so far.
      if (stop && stop()) return true;
      PolledReport report;
      report.length = ReadReport(*record, report.data, kReportLength, 0);
      if (report.length <= 0) break;
      if (report.data[0] == kLinkStateReport) ApplyLinkReport(*record, report.data);
      {
        plat::MutexLock guard(m_lock);
        report.dev_type = record->dev_type;
      }
      reports.push_back(report);
    }
  }
  return true;
}

void DeviceManager::WaitForInput(int wakeFd, bool listen) {
  std::vector<pollfd> fds;
  // The caller's wake descriptor and the change signal come first. `own` counts them, so the
  // change signal, when present, sits at own - 1.
  if (wakeFd >= 0) fds.push_back(pollfd{wakeFd, POLLIN, 0});
  if (m_change_signal >= 0) fds.push_back(pollfd{m_change_signal, POLLIN, 0});
  const std::size_t own = fds.size();
  int timeoutMs = -1;
  {
    plat::MutexLock guard(m_lock);
    // Reports are only taken while opened: a closed manager's devices must not keep waking it.
    for (const auto& r : m_open) {
      // Without listen, or while closed, only the two signals are waited on, with no time limit.
      if (!listen || !m_opened) break;
      // A held report makes the call return at once without waiting, since it is ready without any
      // descriptor.
      if (!r->held_reports.empty()) return;
      if (!r->device) continue;
      const int fd = r->device->InputDescriptor();
      // A copy, so a refresh on another thread may close the device while this thread waits.
      const int copy = fd < 0 ? -1 : ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
      if (copy < 0) {
        timeoutMs = kPollReadTimeoutMs;  // no descriptor: look again after one poll read time
        continue;
      }
      fds.push_back(pollfd{copy, POLLIN, 0});
    }
  }
  // EINTR restarts the wait with the same timeout; readiness or any other error ends it.
  while (::poll(fds.data(), fds.size(), timeoutMs) < 0 && errno == EINTR) {
  }
  // The device copies are closed here; the caller's wake descriptor is left for the caller to
  // drain.
  for (std::size_t i = own; i < fds.size(); ++i) ::close(fds[i].fd);
  // The change signal is drained so that the next wait does not return at once for the same
  // change.
  if (m_change_signal >= 0 && (fds[own - 1].revents & POLLIN) != 0) {
    std::uint64_t count = 0;
    [[maybe_unused]] ssize_t read = ::read(m_change_signal, &count, sizeof count);
  }
}

void DeviceManager::PollLinkState() {
  std::lock_guard<std::recursive_mutex> io(m_io_lock);
  std::vector<OpenDevice*> receivers;
  {
    plat::MutexLock guard(m_lock);
    for (const auto& r : m_open) {
      // Only receivers of the selected type are read, each once for up to 10 ms.
      if (r->device && r->dev_type == m_selected_type && r->dev_mode == 1) receivers.push_back(r.get());
    }
  }
  for (OpenDevice* record : receivers) {
    if (!record->device) continue;
    unsigned char data[kReportLength + 1] = {};
    int n = record->device->ReadTimeout(data, kReportLength, kPollReadTimeoutMs);
    if (n < 0) {
      MarkGone(*record);
    } else if (n > 0 && data[0] == kLinkStateReport) {
      // A non-link report is held on the record, within the same limit, for the idle poll.
      ApplyLinkReport(*record, data);
    } else if (n > 0) {
      // Not for us: the idle poll hands it on.
      record->held_reports.emplace_back(data, data + n);
      if (record->held_reports.size() > kHeldReportLimit) record->held_reports.pop_front();
    }
  }
}

// ---- probes ----

bool DeviceManager::ProbeCommandInterface(const std::string& path) {
  const std::string node = NodeOfInterfacePath(path);
  // The node is compared without case against every command collection the backend lists now; an
  // empty node never matches.
  if (node.empty()) return false;
  for (const HidDeviceInfo& entry : Backend().Enumerate()) {
    if (IsCommandCollection(entry) && SameNode(entry.path, node)) return true;
  }
  return false;
}

bool DeviceManager::IsRecoveryDevicePresent(int pid) {
  for (const HidDeviceInfo& entry : Backend().Enumerate()) {
    // Matches the recovery vendor id whether or not the supported table lists it, but still only
    // on the command collection.
    if (entry.vendor_id == kRecoveryVendorId && entry.product_id == pid && IsCommandCollection(entry)) return true;
  }
  return false;
}

plat::HDEVNOTIFY DeviceManager::RegisterForDeviceNotifications(plat::HWND window) {
  // The zero-initialised filter is limited to the HID device-interface class; the returned
  // registration handle belongs to the window.
  plat::DEV_BROADCAST_DEVICEINTERFACE_W filter{};
  filter.dbcc_size = sizeof filter;
  filter.dbcc_devicetype = plat::DBT_DEVTYP_DEVICEINTERFACE;
  filter.dbcc_classguid = plat::GUID_DEVINTERFACE_HID;
  return plat::RegisterDeviceNotificationW(window, &filter, plat::DEVICE_NOTIFY_WINDOW_HANDLE);
}
