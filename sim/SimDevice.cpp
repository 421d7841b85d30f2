/*
 * Simulates a wired mouse, a wireless receiver or a boot-loader device behind the HID backend.
 * Tests drive it through setters and inspect what was written, while the backend calls the plug
 * and open hooks, OnOutputReport and ReadInput as if it were hardware. Most state is guarded by
 * m_lock, and helpers such as PushInput, LinkMouse, AdvancePairing and Answer expect the caller to
 * hold it already. Command writes are logged, then answered by a scripted reply, by noise or by
 * the firmware model, which updates SimDeviceState and queues 64-byte replies. Flash writes go to
 * a boot-loader model with its own queue. A generation bumped at each plug and unplug is checked
 * with Valid, so handles from before the last change are turned away.
 */
#include "sim/SimDevice.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "platform/os/Clock.h"

namespace sim {
namespace {

// Command-interface reports are 64 bytes long, and the firmware model only answers those that
// start with this report id.
constexpr std::size_t kReport = 64;
constexpr std::uint8_t kReportId = 0x06;
// The written-report log keeps only the latest 4096 reports, dropping the oldest from the front.
constexpr std::size_t kWrittenLogLimit = 4096;

// Returns a zeroed report with the report id in byte 0, the command in byte 1 and the payload
// length in byte 2; callers put the payload from byte 5.
std::vector<std::uint8_t> Frame(std::uint8_t command, std::uint8_t payloadLength) {
  std::vector<std::uint8_t> reply(kReport, 0);
  reply[0] = kReportId;
  reply[1] = command;
  reply[2] = payloadLength;
  return reply;
}

// Stores the value little-endian, low byte first: 800 (0x0320) stores 0x20 and then 0x03.
void Put16(std::vector<std::uint8_t>& report, std::size_t at, std::uint16_t value) {
  report[at] = static_cast<std::uint8_t>(value & 0xFF);
  report[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

std::uint16_t Get16(const std::uint8_t* report, std::size_t at) {
  return static_cast<std::uint16_t>(report[at] | (report[at + 1] << 8));
}

// The stage value the firmware keeps for a DPI it is given: DPI / 50 - 1, at least 50 DPI.
std::uint16_t RawOfDpi(std::uint16_t dpi) {
  // For example, 800 gives 15, 50 gives 0, and anything below 50 gives 0 as well.
  return static_cast<std::uint16_t>(dpi < 50 ? 0 : dpi / 50 - 1);
}

// Copies exactly 64 bytes, which is safe only because OnOutputReport checks the length before
// Answer runs.
std::vector<std::uint8_t> Echo(const std::uint8_t* report) {
  return std::vector<std::uint8_t>(report, report + kReport);
}

}  // namespace

// These are the values ApplyRestore puts back; fields not set here keep the defaults of
// SimDeviceState.
SimDeviceState SimDeviceState::Factory() {
  SimDeviceState s;
  s.dpi_index = 1;
  s.dpi_count = 6;
  // Read back through RawOfDpi as (raw + 1) * 50, these stages are 400, 800, 1200, 1600, 2400 and
  // 3200 DPI.
  s.dpi_raw = {7, 15, 23, 31, 47, 63};
  s.report_rate = 2;
  s.report_flag = 15;
  s.scroll_flag = 1;
  s.liftoff_height = 1;
  s.sensor_flag = 53;
  s.highspeed_mode = 0;
  s.button_respondtime = 1;
  s.light_sleep = 60;
  s.deep_sleep = 60;
  return s;
}

std::shared_ptr<SimDevice> SimDevice::WiredMouse(std::uint16_t vendorId, std::uint16_t productId) {
  auto device = std::make_shared<SimDevice>(Kind::WiredMouse, vendorId, productId);
  device->m_product = L"ORVEK Gaming Mouse";
  device->m_recovery_pid = 0x6d25;
  return device;
}

std::shared_ptr<SimDevice> SimDevice::Receiver(std::uint16_t vendorId, std::uint16_t productId, MouseLink link) {
  auto device = std::make_shared<SimDevice>(Kind::Receiver, vendorId, productId);
  device->m_product = L"ORVEK 2.4G Receiver";
  device->m_recovery_pid = 0x6425;
  device->m_state.connection = 2;
  device->m_state.mouse_link = link;
  return device;
}

std::shared_ptr<SimDevice> SimDevice::Recovery(std::uint16_t productId) {
  // A boot-loader-only device always uses kRecoveryVendorId, and its recovery product id is its
  // own product id.
  auto device = std::make_shared<SimDevice>(Kind::Recovery, kRecoveryVendorId, productId);
  device->m_recovery_pid = productId;
  device->m_product = L"ORVEK DFU";
  return device;
}

SimDevice::SimDevice(Kind kind, std::uint16_t vendorId, std::uint16_t productId)
    : m_kind(kind),
      m_vendor_id(vendorId),
      m_product_id(productId),
      m_input_signal(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

SimDevice::~SimDevice() {
  if (m_input_signal >= 0) ::close(m_input_signal);
}

std::uint16_t SimDevice::ReleaseNumber() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_release;
}

void SimDevice::SetReleaseNumber(std::uint16_t release) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_release = release;
}

std::wstring SimDevice::ProductString() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_product;
}

void SimDevice::SetProductString(const std::wstring& text) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_product = text;
}

std::vector<SimInterface> SimDevice::Interfaces() const {
  std::lock_guard<std::mutex> guard(m_lock);
  // The three interfaces are numbered 0 to 2, which matches the per-interface counters below. Only
  // the usage on page 0xFFB2 changes, following SetCommandUsage.
  return {
      SimInterface{0, {{0x0001, 0x0002}}},
      SimInterface{1, {{0x0001, 0x0006}, {0x000C, 0x0001}, {0xFFB2, m_command_usage}}},
      SimInterface{2, {{0xFFB1, 0x0001}}},
  };
}

void SimDevice::SetCommandUsage(std::uint16_t usage) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_command_usage = usage;
}

SimDeviceState SimDevice::State() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_state;
}

void SimDevice::SetState(const SimDeviceState& state) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_state = state;
}

void SimDevice::SetMouseLink(MouseLink link) {
  std::lock_guard<std::mutex> guard(m_lock);
  // LinkMouse runs under this lock because it changes the state and the input queue.
  LinkMouse(link);
}

void SimDevice::LinkMouse(MouseLink link) {
  // Only a receiver has a mouse link, and setting the link it already has queues nothing.
  if (m_kind != Kind::Receiver || m_state.mouse_link == link) return;
  m_state.mouse_link = link;
  if (link == MouseLink::Linked) m_state.pairing_mode = false;
  // A link-state report goes first: byte 0 is 0xC0 and byte 1 is 1 for linked or 0 otherwise. When
  // linking, a 0xFA frame with 1 in bytes 5 and 6 follows it.
  std::vector<std::uint8_t> linkReport(kReport, 0);
  linkReport[0] = 0xC0;
  linkReport[1] = link == MouseLink::Linked ? 1 : 0;
  PushInput(std::move(linkReport));
  if (link == MouseLink::Linked) {
    std::vector<std::uint8_t> online = Frame(0xFA, 2);
    online[5] = 1;
    online[6] = 1;
    PushInput(std::move(online));
  }
}

// Sets how the next pairing search ends and how long it takes. The delay counts from the moment
// setting item 0x09 starts the search.
void SimDevice::SetPairingCandidate(PairingOutcome outcome, std::chrono::milliseconds delay) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_pairing_outcome = outcome;
  m_pairing_delay = delay;
}

// The receiver's pairing search moves on with the clock; it is looked at whenever the command
// collection is read, which is how the program learns about it anyway.
void SimDevice::AdvancePairing() {
  // Nothing happens unless a search is running, no mouse is linked yet and an outcome has been
  // chosen; with outcome None the search never ends by itself.
  if (m_kind != Kind::Receiver || !m_state.pairing_mode) return;
  if (m_state.mouse_link == MouseLink::Linked || m_pairing_outcome == PairingOutcome::None) return;
  // The time is taken from the current clock, so a test clock decides when the delay has passed.
  if (plat::CurrentClock().Now() - m_pairing_started < m_pairing_delay) return;
  if (m_pairing_outcome == PairingOutcome::Links) {
    LinkMouse(MouseLink::Linked);
  } else {
    // A failed search only leaves pairing mode and queues no report.
    m_state.pairing_mode = false;
  }
}

void SimDevice::PressDpiButton() {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_kind == Kind::Recovery) return;
  if (m_kind == Kind::Receiver && m_state.mouse_link != MouseLink::Linked) return;
  // The clamp keeps a dpi_count of 0, which a setting can store, from dividing by zero. For
  // example, index 5 with count 6 wraps to 0, and with count 0 (clamped to 1) the index stays at
  // 0.
  std::uint8_t count = std::clamp<std::uint8_t>(m_state.dpi_count, 1, 6);
  m_state.dpi_index = static_cast<std::uint8_t>((m_state.dpi_index + 1) % count);
  std::vector<std::uint8_t> report = Frame(0xFA, 2);
  report[5] = 2;
  report[6] = m_state.dpi_index;
  PushInput(std::move(report));
}

void SimDevice::SetBattery(std::uint8_t level, std::uint8_t charging) {
  std::lock_guard<std::mutex> guard(m_lock);
  // The level is stored even when no report can be sent, so a later status reply still carries it.
  m_state.battery = level;
  m_state.charging = charging;
  if (m_kind == Kind::Recovery) return;
  if (m_kind == Kind::Receiver && m_state.mouse_link != MouseLink::Linked) return;
  std::vector<std::uint8_t> report = Frame(0xFA, 3);
  report[5] = 3;
  report[6] = level;
  report[7] = charging;
  PushInput(std::move(report));
}

bool SimDevice::PressButton(int slot) {
  std::lock_guard<std::mutex> guard(m_lock);
  // The slot must be in range and the mouse reachable, and only a key record whose first byte is
  // 0x50 produces a report.
  if (slot < 0 || slot >= static_cast<int>(m_state.key_codes.size()) || !ReachesMouse()) return false;
  const auto& code = m_state.key_codes[static_cast<std::size_t>(slot)];
  if (code[0] != 0x50) return false;
  std::vector<std::uint8_t> report = Frame(0xFA, 3);
  report[5] = 0x50;
  report[6] = code[1];
  report[7] = code[2];
  PushInput(std::move(report));
  return true;
}

void SimDevice::EmitNotification(std::uint8_t event, std::uint8_t value1, std::uint8_t value2) {
  std::lock_guard<std::mutex> guard(m_lock);
  // Unlike the button methods, this queues the frame for any kind and link state, as long as the
  // device is plugged.
  std::vector<std::uint8_t> report = Frame(0xFA, 3);
  report[5] = event;
  report[6] = value1;
  report[7] = value2;
  PushInput(std::move(report));
}

void SimDevice::EmitLinkState(bool linked) {
  std::lock_guard<std::mutex> guard(m_lock);
  std::vector<std::uint8_t> report(kReport, 0);
  report[0] = 0xC0;
  report[1] = linked ? 1 : 0;
  PushInput(std::move(report));
}

void SimDevice::QueueInputReport(const std::vector<std::uint8_t>& report) {
  std::lock_guard<std::mutex> guard(m_lock);
  // The report is queued exactly as given, with no length check.
  PushInput(report);
}

void SimDevice::SetRecoveryProductId(std::uint16_t productId) {
  // The field is atomic, so no lock is taken.
  m_recovery_pid.store(productId);
}

int SimDevice::FlashCount() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_flash_count;
}

void SimDevice::DropOffAfterFlashChunks(int chunks) {
  std::lock_guard<std::mutex> guard(m_lock);
  // A count of 0 turns the drop-off off, and a negative count is clamped to 0.
  m_flash_drop_after = std::max(chunks, 0);
}

void SimDevice::SetSilent(bool silent) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_silent = silent;
}

void SimDevice::SetGarbageReplies(bool garbage) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_garbage = garbage;
}

void SimDevice::DropOffAfterWrites(int writes) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_drop_after = std::max(writes, 0);
}

void SimDevice::SetAccessDenied(bool denied) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_access_denied = denied;
}

void SimDevice::SetScriptedReplies(std::vector<std::vector<std::uint8_t>> replies) {
  std::lock_guard<std::mutex> guard(m_lock);
  // Replaces any replies left over. Each later well-formed command write takes one reply from the
  // front.
  m_script.assign(std::make_move_iterator(replies.begin()), std::make_move_iterator(replies.end()));
}

std::size_t SimDevice::ScriptedRepliesLeft() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_script.size();
}

std::vector<std::vector<std::uint8_t>> SimDevice::WrittenReports() const {
  std::lock_guard<std::mutex> guard(m_lock);
  // The log is copied under the lock, so the caller gets a consistent snapshot.
  return {m_written.begin(), m_written.end()};
}

void SimDevice::ClearWrittenReports() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_written.clear();
}

std::uint64_t SimDevice::WriteCount() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_write_count;
}

bool SimDevice::WaitForWriteCount(std::uint64_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> guard(m_lock);
  // Woken by the notify in OnOutputReport on each logged write. Returns true if the count was
  // reached before the timeout.
  return m_written_cv.wait_for(guard, timeout, [&] { return m_write_count >= count; });
}

std::uint64_t SimDevice::ReadCount() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_read_count;
}

std::size_t SimDevice::PendingInputReports() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_input.size();
}

int SimDevice::OpenHandles(int interfaceNumber) const {
  std::lock_guard<std::mutex> guard(m_lock);
  // Only interfaces 0 to 2 are counted; any other number reads as 0.
  return interfaceNumber >= 0 && interfaceNumber < 3 ? m_open[interfaceNumber] : 0;
}

int SimDevice::TotalOpens(int interfaceNumber) const {
  std::lock_guard<std::mutex> guard(m_lock);
  return interfaceNumber >= 0 && interfaceNumber < 3 ? m_total_opens[interfaceNumber] : 0;
}

int SimDevice::MostOpenHandles(int interfaceNumber) const {
  std::lock_guard<std::mutex> guard(m_lock);
  return interfaceNumber >= 0 && interfaceNumber < 3 ? m_most_open[interfaceNumber] : 0;
}

bool SimDevice::IsPlugged() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_plugged;
}

// ---- backend side ----

void SimDevice::MarkPlugged() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_plugged = true;
  // The new generation invalidates every handle opened before this plug.
  ++m_generation;
  m_input.clear();  // a device starts with nothing to say
  m_flash_input.clear();
}

void SimDevice::MarkUnplugged() {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_plugged = false;
    ++m_generation;
    m_input.clear();
    m_flash_input.clear();
    RaiseInputSignal();  // open handles find the device gone
  }
  // Notified after the lock is released, so woken readers can take it at once and find their
  // generation invalid.
  m_input_ready.notify_all();
}

std::uint64_t SimDevice::Generation() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_generation;
}

bool SimDevice::AccessDenied() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_access_denied;
}

void SimDevice::NoteOpened(int interfaceNumber) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (interfaceNumber < 0 || interfaceNumber >= 3) return;
  ++m_open[interfaceNumber];
  ++m_total_opens[interfaceNumber];
  // Keeps the highest number of handles open at once on each interface.
  m_most_open[interfaceNumber] = std::max(m_most_open[interfaceNumber], m_open[interfaceNumber]);
}

void SimDevice::NoteClosed(int interfaceNumber) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (interfaceNumber >= 0 && interfaceNumber < 3) --m_open[interfaceNumber];
}

SimDevice::WriteOutcome SimDevice::OnOutputReport(int interfaceNumber, std::uint64_t generation,
                                                  const std::uint8_t* data, std::size_t length) {
  std::lock_guard<std::mutex> guard(m_lock);
  // A handle opened before the last plug or unplug is refused.
  if (!Valid(generation)) return WriteOutcome::Refused;
  if (interfaceNumber == flash::kInterface) return OnFlashReport(data, length);
  // Only the command collection and the flashing collection take output reports.
  if (interfaceNumber != CommandInterfaceNumber()) return WriteOutcome::Refused;
  // The write is counted and logged before the format and mode checks, so tests also see malformed
  // writes and the write that drops the device.
  ++m_write_count;
  m_written_cv.notify_all();
  m_written.emplace_back(data, data + length);
  if (m_written.size() > kWrittenLogLimit) m_written.pop_front();
  // DropOffAfterWrites(3) lets two writes through and returns DropOff on the third; the count then
  // stays at 0 and stays off.
  if (m_drop_after > 0 && --m_drop_after == 0) return WriteOutcome::DropOff;
  // hidraw hands the device exactly the bytes written: the firmware only understands full
  // reports that carry its report id.
  if (length != kReport || data[0] != kReportId) return WriteOutcome::Taken;
  // A silent device takes the write and never answers, so readers time out.
  if (m_silent) return WriteOutcome::Taken;
  if (!m_script.empty()) {
    std::vector<std::uint8_t> reply = std::move(m_script.front());
    m_script.pop_front();
    // An empty scripted entry uses up one write without queuing any reply.
    if (!reply.empty()) PushInput(std::move(reply));
    return WriteOutcome::Taken;
  }
  if (m_garbage) {
    PushInput(Garbage());
    return WriteOutcome::Taken;
  }
  Answer(data);
  return WriteOutcome::Taken;
}

int SimDevice::ReadInput(int interfaceNumber, std::uint64_t generation, std::uint8_t* data, std::size_t length,
                         int milliseconds) {
  std::unique_lock<std::mutex> guard(m_lock);
  const bool flashing = interfaceNumber == flash::kInterface;
  // Interfaces other than the command and flashing ones never carry input, so reads on them return
  // 0 after any wait.
  const bool carriesInput = interfaceNumber == CommandInterfaceNumber() || flashing;
  std::deque<std::vector<std::uint8_t>>& queue = flashing ? m_flash_input : m_input;
  // Only command-interface reads are counted, and only they move the pairing search on.
  if (interfaceNumber == CommandInterfaceNumber()) {
    ++m_read_count;
    AdvancePairing();
  }
  // An invalid generation also counts as ready, so a blocked read wakes and returns -1 soon after
  // an unplug.
  auto ready = [&] { return !Valid(generation) || (carriesInput && !queue.empty()); };
  // A timeout of 0 only polls and never waits.
  if (!ready() && milliseconds != 0) {
    plat::Clock& clock = plat::CurrentClock();
    if (&clock != &plat::SystemClock()) {
      // A test clock: waiting is the clock's business (a ManualClock moves on at once).
      guard.unlock();
      // On a test clock a negative timeout, which waits forever on the system clock, sleeps 0, and
      // the queue is then checked once.
      clock.SleepFor(std::chrono::milliseconds(milliseconds < 0 ? 0 : milliseconds));
      guard.lock();
    } else if (milliseconds < 0) {
      m_input_ready.wait(guard, ready);
    } else {
      m_input_ready.wait_for(guard, std::chrono::milliseconds(milliseconds), ready);
    }
  }
  if (!Valid(generation)) return -1;
  if (!carriesInput || queue.empty()) return 0;
  std::vector<std::uint8_t> report = std::move(queue.front());
  queue.pop_front();
  // A report longer than the caller's buffer is cut short, and the rest of that report is lost
  // rather than kept for the next read.
  std::size_t n = std::min(length, report.size());
  std::copy_n(report.begin(), n, data);
  return static_cast<int>(n);
}

void SimDevice::PushInput(std::vector<std::uint8_t> report) {
  // Nothing is queued while the device is unplugged, so callers do not need to check for that
  // themselves.
  if (!m_plugged) return;
  m_input.push_back(std::move(report));
  // When the queue passes kInputQueueLimit, the oldest report is dropped.
  if (m_input.size() > kInputQueueLimit) m_input.pop_front();
  // Only the command queue raises the eventfd; flash input below only wakes threads waiting on the
  // condition variable.
  RaiseInputSignal();
  m_input_ready.notify_all();
}

void SimDevice::PushFlashInput(std::vector<std::uint8_t> report) {
  if (!m_plugged) return;
  m_flash_input.push_back(std::move(report));
  if (m_flash_input.size() > kInputQueueLimit) m_flash_input.pop_front();
  m_input_ready.notify_all();
}

void SimDevice::RaiseInputSignal() {
  if (m_input_signal < 0) return;
  const std::uint64_t one = 1;
  // Adds one to the eventfd counter, which makes the descriptor readable until ResetInputSignal
  // reads the counter back to zero.
  [[maybe_unused]] ssize_t written = ::write(m_input_signal, &one, sizeof one);
}

void SimDevice::ResetInputSignal() {
  if (m_input_signal < 0) return;
  std::uint64_t count = 0;
  // One read takes the whole counter and leaves it at zero. The descriptor is nonblocking, so an
  // empty counter returns at once.
  [[maybe_unused]] ssize_t read = ::read(m_input_signal, &count, sizeof count);
}

std::vector<std::uint8_t> SimDevice::Garbage() {
  std::vector<std::uint8_t> noise(kReport);
  for (std::uint8_t& byte : noise) {
    // One xorshift step per byte, so the noise is the same sequence for the same starting m_noise.
    // Each byte takes bits 24 to 31.
    m_noise ^= m_noise << 13;
    m_noise ^= m_noise >> 17;
    m_noise ^= m_noise << 5;
    byte = static_cast<std::uint8_t>(m_noise >> 24);
  }
  // Noise, not one of the unsolicited reports.
  if (noise[0] == 0xC0) noise[0] = 0x3F;
  if (noise[1] == 0xFA) noise[1] = 0x05;
  return noise;
}

// ---- the firmware ----

void SimDevice::Answer(const std::uint8_t* report) {
  // A boot loader does not speak the configuration protocol.
  if (m_kind == Kind::Recovery || m_in_recovery.load()) return;
  // Byte 1 is the command; OnOutputReport has already checked the 64-byte length and the report
  // id.
  const std::uint8_t command = report[1];
  switch (command) {
    case 0x05:
      PushInput(StatusReply());
      return;
    case 0x07:
      PushInput(ReceiverVersionReply());
      return;
    case 0x10:
    case 0x11:
      // Commands 0x10 and 0x11 get back an empty frame with the same command.
      PushInput(Frame(command, 0));
      return;
    case 0x12:
      // For these commands the echo goes out only after the report has been applied.
      ApplyKeys(report);
      PushInput(Echo(report));
      return;
    case 0x13:
      ApplySetting(report);
      PushInput(Echo(report));
      return;
    case 0x31:
      ApplyMacroChunk(report);
      PushInput(Echo(report));
      return;
    case 0x0F:
      // Not answered: the program does not wait for it.
      ApplyRestore(report[5]);
      return;
    default:
      return;  // unknown commands are not answered
  }
}

bool SimDevice::ReachesMouse() const {
  // A wired mouse can always be reached, a receiver only with a linked mouse, and a recovery
  // device never.
  return m_kind == Kind::WiredMouse || (m_kind == Kind::Receiver && m_state.mouse_link == MouseLink::Linked);
}

void SimDevice::ApplySetting(const std::uint8_t* report) {
  const std::uint8_t item = report[5];
  // Item 0x09 is checked before reachability, so a receiver can start pairing with no mouse
  // linked. Sending it again during a search keeps the first start time.
  if (item == 0x09) {
    // The receiver itself goes looking for a mouse.
    if (m_kind == Kind::Receiver && !m_state.pairing_mode) {
      m_state.pairing_mode = true;
      m_pairing_started = plat::CurrentClock().Now();
    }
    return;
  }
  if (!ReachesMouse()) return;
  SimDeviceState& s = m_state;
  switch (item) {
    case 0x01: {
      // The count is stored as sent, with no bounds check; only the stage is checked against the
      // raw slots. For example, stage 2 with 1600 in bytes 8 and 9 sets dpi_raw[2] to 31 and
      // dpi_index to 2.
      s.dpi_count = report[6];
      const std::uint8_t stage = report[7];
      if (stage < s.dpi_raw.size()) {
        s.dpi_index = stage;
        s.dpi_raw[stage] = RawOfDpi(Get16(report, 8));
      }
      return;
    }
    case 0x02:
      s.report_rate = report[6];
      return;
    case 0x05:
      s.scroll_flag = report[6];
      return;
    case 0x06:
      s.liftoff_height = report[6];
      return;
    case 0x07:
      s.sensor_flag = report[6];
      return;
    case 0x08:
      s.highspeed_mode = report[6];
      return;
    case 0x0A:
      s.button_respondtime = report[6];
      return;
    case 0x0B:
      // Two 16-bit little-endian values, in bytes 6 and 7 and in bytes 8 and 9.
      s.light_sleep = Get16(report, 6);
      s.deep_sleep = Get16(report, 8);
      return;
    default:
      return;
  }
}

void SimDevice::ApplyKeys(const std::uint8_t* report) {
  if (!ReachesMouse()) return;
  // The nine records always fill bytes 5..40, whatever the length byte says.
  for (std::size_t k = 0; k < m_state.key_codes.size(); ++k) {
    std::copy_n(report + 5 + 4 * k, 4, m_state.key_codes[k].begin());
  }
}

void SimDevice::ApplyMacroChunk(const std::uint8_t* report) {
  if (!ReachesMouse()) return;
  // The offset comes from bytes 3 and 4 and the length from byte 2. The length is capped at 59 so
  // the copy from byte 5 stays inside the 64-byte report.
  const std::size_t offset = Get16(report, 3);
  const std::size_t length = std::min<std::size_t>(report[2], kReport - 5);
  std::vector<std::uint8_t>& image = m_state.macro_image;
  if (offset == 0) image.clear();  // a new image starts
  // Bytes past kSimMacroImageCapacity are dropped: a 20-byte chunk that starts 10 bytes before the
  // capacity keeps only its first 10 bytes.
  if (offset >= kSimMacroImageCapacity) return;
  const std::size_t n = std::min(length, kSimMacroImageCapacity - offset);
  // The image only grows. A chunk that lands past the current end leaves zeros in the gap.
  if (image.size() < offset + n) image.resize(offset + n, 0);
  std::copy_n(report + 5, n, image.begin() + static_cast<std::ptrdiff_t>(offset));
}

void SimDevice::ApplyRestore(std::uint8_t selector) {
  if (!ReachesMouse()) return;
  const SimDeviceState factory = SimDeviceState::Factory();
  SimDeviceState& s = m_state;
  // Selector 0x08 restores only the DPI stages, and 0xFF restores them along with the settings,
  // keys and macro image below. Any other selector changes nothing, and firmware version, battery
  // and link are never touched.
  if (selector == 0x08 || selector == 0xFF) {
    s.dpi_count = factory.dpi_count;
    s.dpi_index = factory.dpi_index;
    s.dpi_raw = factory.dpi_raw;
  }
  if (selector == 0xFF) {
    s.report_rate = factory.report_rate;
    s.report_flag = factory.report_flag;
    s.scroll_flag = factory.scroll_flag;
    s.liftoff_height = factory.liftoff_height;
    s.sensor_flag = factory.sensor_flag;
    s.highspeed_mode = factory.highspeed_mode;
    s.button_respondtime = factory.button_respondtime;
    s.light_sleep = factory.light_sleep;
    s.deep_sleep = factory.deep_sleep;
    s.key_codes = factory.key_codes;
    s.macro_image.clear();
  }
}

// ---- the boot loader ----

namespace {

std::uint32_t Get32(const std::uint8_t* report, std::size_t at) {
  // Reads a little-endian 32-bit value starting at byte at.
  return static_cast<std::uint32_t>(report[at]) | (static_cast<std::uint32_t>(report[at + 1]) << 8) |
         (static_cast<std::uint32_t>(report[at + 2]) << 16) | (static_cast<std::uint32_t>(report[at + 3]) << 24);
}

std::vector<std::uint8_t> FlashReply(std::uint8_t command, std::uint8_t status) {
  // Flash replies use the flashing interface's own report id and length, with the status in byte
  // 2.
  std::vector<std::uint8_t> reply(flash::kReportLength, 0);
  reply[0] = flash::kReportId;
  reply[1] = command;
  reply[2] = status;
  return reply;
}

}  // namespace

SimDevice::WriteOutcome SimDevice::OnFlashReport(const std::uint8_t* data, std::size_t length) {
  // A malformed flash report is taken but gets no reply.
  if (length != flash::kReportLength || data[0] != flash::kReportId) return WriteOutcome::Taken;
  const std::uint8_t command = data[1];
  const bool recovery = m_kind == Kind::Recovery || m_in_recovery.load();
  if (command == flash::kEnter) {
    // Enter while already in recovery is ignored. Otherwise the device switches to the boot
    // loader, drops any half-sent image and asks to be re-enumerated.
    if (recovery) return WriteOutcome::Taken;
    m_in_recovery.store(true);
    m_image_started = false;
    m_image_verified = false;
    return WriteOutcome::Reenumerate;
  }
  if (!recovery) {
    // Outside recovery, any command other than enter gets kBadState.
    PushFlashInput(FlashReply(command, flash::kBadState));
    return WriteOutcome::Taken;
  }
  switch (command) {
    case flash::kStart: {
      // A start report carries the image length in bytes 3 to 6, the CRC in bytes 7 to 10 and
      // three version bytes in bytes 11 to 13.
      const std::uint32_t imageLength = Get32(data, 3);
      if (imageLength == 0 || imageLength > flash::kLargestImage) {
        PushFlashInput(FlashReply(command, flash::kTooLarge));
        return WriteOutcome::Taken;
      }
      m_image_started = true;
      m_image_verified = false;
      m_image_length = imageLength;
      m_image_crc = Get32(data, 7);
      std::copy_n(data + 11, 3, m_image_version);
      m_image.clear();
      PushFlashInput(FlashReply(command, flash::kOk));
      return WriteOutcome::Taken;
    }
    case flash::kData: {
      const std::uint32_t offset = Get32(data, 3);
      const std::size_t count = data[7];
      if (!m_image_started) {
        PushFlashInput(FlashReply(command, flash::kBadState));
        return WriteOutcome::Taken;
      }
      // Chunks must arrive in order with no gaps or repeats: the offset must equal the bytes
      // received so far, and no chunk may go past the announced length. After 100 bytes, only
      // offset 100 is accepted.
      if (offset != m_image.size() || count > flash::kChunkBytes || m_image.size() + count > m_image_length) {
        PushFlashInput(FlashReply(command, flash::kBadChunk));
        return WriteOutcome::Taken;
      }
      m_image.insert(m_image.end(), data + 8, data + 8 + count);
      // The drop-off happens after the chunk is stored but before its reply, so the sender never
      // sees that chunk acknowledged.
      if (m_flash_drop_after > 0 && --m_flash_drop_after == 0) return WriteOutcome::DropOff;
      PushFlashInput(FlashReply(command, flash::kOk));
      return WriteOutcome::Taken;
    }
    case flash::kFinish: {
      m_image_verified = m_image_started && m_image.size() == m_image_length &&
                         flash::Crc32(m_image.data(), m_image.size()) == m_image_crc;
      PushFlashInput(FlashReply(command, m_image_verified ? flash::kOk : flash::kBadImage));
      return WriteOutcome::Taken;
    }
    case flash::kReboot: {
      // A reboot without a verified image is ignored, and a boot-loader-only device never leaves
      // recovery.
      if (!m_image_verified || m_kind == Kind::Recovery) return WriteOutcome::Taken;
      // Two hexadecimal digits carry the first two parts of the version.
      const auto majorMinor = static_cast<std::uint8_t>(((m_image_version[0] & 0x0F) << 4) | (m_image_version[1] & 0x0F));
      // Version bytes 1, 2 and 7 store 0x12 and patch 7. A receiver writes into its own receiver
      // fields, which leaves the mouse's version untouched.
      if (m_kind == Kind::Receiver) {
        m_state.receiver_fw_major_minor = majorMinor;
        m_state.receiver_fw_patch = m_image_version[2];
      } else {
        m_state.fw_major_minor = majorMinor;
        m_state.fw_patch = m_image_version[2];
      }
      // Only a reboot with a verified image counts as a flash.
      ++m_flash_count;
      m_image_started = false;
      m_image_verified = false;
      m_image.clear();
      m_in_recovery.store(false);
      return WriteOutcome::Reenumerate;
    }
    default:
      return WriteOutcome::Taken;
  }
}

std::vector<std::uint8_t> SimDevice::StatusReply() const {
  std::vector<std::uint8_t> reply = Frame(0x05, 36);  // bytes 5..40
  const SimDeviceState& s = m_state;
  // A receiver whose mouse link is off answers with an all-zero payload.
  if (m_kind == Kind::Receiver && s.mouse_link == MouseLink::Off) return reply;  // zero version bytes
  if (m_kind == Kind::Receiver && s.mouse_link == MouseLink::Unlinked) {
    reply[9] = s.receiver_fw_patch;
    reply[10] = s.receiver_fw_major_minor;
    reply[11] = s.connection;
    reply[12] = 0;  // the mouse cannot be reached
    return reply;
  }
  // A wired mouse, or a receiver with a linked mouse, fills the whole payload from the state.
  Put16(reply, 5, s.status_word0);
  Put16(reply, 7, s.status_word1);
  reply[9] = s.fw_patch;
  reply[10] = s.fw_major_minor;
  reply[11] = s.connection;
  reply[12] = 1;
  reply[13] = s.battery;
  reply[14] = s.charging;
  reply[16] = s.status_byte16;
  reply[17] = s.dpi_index;
  // One 16-bit value per stage from byte 18 on; six stages fill bytes 18 to 29.
  for (std::size_t i = 0; i < s.dpi_raw.size(); ++i) Put16(reply, 18 + 2 * i, s.dpi_raw[i]);
  reply[30] = s.report_rate;
  reply[31] = s.report_flag;
  reply[32] = s.scroll_flag;
  reply[33] = s.liftoff_height;
  reply[34] = s.sensor_flag;
  reply[35] = s.highspeed_mode;
  reply[36] = s.button_respondtime;
  Put16(reply, 37, s.light_sleep);
  Put16(reply, 39, s.deep_sleep);
  return reply;
}

std::vector<std::uint8_t> SimDevice::ReceiverVersionReply() const {
  std::vector<std::uint8_t> reply = Frame(0x07, 6);  // bytes 5..10
  if (m_kind != Kind::Receiver) return reply;        // byte 5 = 0: no receiver
  reply[5] = 1;
  reply[9] = m_state.receiver_fw_patch;
  reply[10] = m_state.receiver_fw_major_minor;
  return reply;
}

}  // namespace sim
