/*
 * Runs each device task and notification on the device worker. RunDeviceTask sends a task code to
 * its read, write, reset or update body, and each body builds reports from the active profile's
 * stored values and sends them through Send. RunDeviceTask and HandleNotification open an
 * Exchange, and the send bodies open nested ones. When the outermost Exchange ends after a command
 * got no reply, AfterUnanswered marks the device silent, remembers unsent settings and queues a
 * refresh. ReadAllDeviceData is the hub for reads: it parses the status reply, stores it or queues
 * WriteAll after a silence, then queues the firmware checks and the macro image. Firmware texts
 * and status bytes are shared under m_lock, and counters and flags are atomics.
 */
#include "device/DeviceProtocol.h"

#include <algorithm>
#include <vector>

#include "device/DeviceTexts.h"
#include "device/KeyCode.h"
#include "device/MacroImage.h"
#include "keys/KeyFunctionType.h"
#include "platform/os/Clock.h"
#include "platform/os/Format.h"
#include "platform/os/Language.h"
#include "platform/os/Trace.h"
#include "store/ConfigDefaults.h"
#include "store/DpiStages.h"

namespace {

// A status byte 11 of this value makes ReadAllDeviceData queue the mouse firmware checks instead
// of the receiver ones.
constexpr std::uint8_t kConnectionOtherKind = 3;

// The setting item each of the tasks 10..17 writes.
int ItemOfTask(DeviceTask task) {
  // Any task outside 10..17 gives 0, which RunDeviceTask and SendsSettings read as "writes no
  // single item".
  switch (task) {
    case DeviceTask::WriteDpi:
      return cmd::kItemDpi;
    case DeviceTask::WriteReportRate:
      return cmd::kItemReportRate;
    case DeviceTask::WriteSensor:
      return cmd::kItemSensor;
    case DeviceTask::WriteDebounce:
      return cmd::kItemDebounce;
    case DeviceTask::WriteScroll:
      return cmd::kItemScroll;
    case DeviceTask::WriteLiftOff:
      return cmd::kItemLiftOff;
    case DeviceTask::WriteHighSpeed:
      return cmd::kItemHighSpeed;
    case DeviceTask::WriteSleep:
      return cmd::kItemSleep;
    default:
      return 0;
  }
}

// Joins the localized caption of textId and the version as "caption: version".
std::wstring VersionLabel(int textId, const std::wstring& version) {
  return plat::FormatW(L"%s: %s", plat::LanText(textId).c_str(), version.c_str());
}

}  // namespace

DeviceProtocol::DeviceProtocol(DeviceLink& link, DeviceView& view, SettingsStore& store)
    : m_link(link), m_view(view), m_store(store) {}

// ---- state ----

std::wstring DeviceProtocol::MouseFirmwareVersion() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_mouse_firmware;
}

std::wstring DeviceProtocol::ReceiverFirmwareVersion() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_receiver_firmware;
}

std::array<std::uint8_t, 10> DeviceProtocol::RememberedStatus() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_status;
}

// With no catalog set this returns true, so the lighting page refresh and the lighting pause still
// happen before SetCatalog.
bool DeviceProtocol::HasLighting() const {
  const DeviceCatalog* catalog = m_catalog.load();
  return catalog == nullptr || catalog->HasLighting();
}

// ---- helpers ----

namespace {

// The tasks that send stored settings to the device.
bool SendsSettings(DeviceTask task) {
  // True for tasks that push stored settings: the bulk writes, both resets and every single-item
  // write found through ItemOfTask. RunDeviceTask and AfterUnanswered use it to decide whether to
  // set m_unsent.
  switch (task) {
    case DeviceTask::WriteAll:
    case DeviceTask::WriteMacros:
    case DeviceTask::WriteKeys:
    case DeviceTask::RestoreDefaults:
    case DeviceTask::FactoryReset:
      return true;
    default:
      return ItemOfTask(task) != 0;
  }
}

}  // namespace

// One task, notification or direct call: the span in which the first unanswered command stops
// every later one.  Exchanges nest (a task reads the device); the outermost one decides.
class DeviceProtocol::Exchange {
 public:
  // Only the outermost exchange clears the unanswered flag and records its task, so a read nested
  // inside a write keeps the write's task for AfterUnanswered.
  Exchange(DeviceProtocol& protocol, DeviceTask task) : m_protocol(protocol) {
    if (m_protocol.m_exchange_depth++ == 0) {
      m_protocol.m_unanswered = false;
      m_protocol.m_exchange_task = task;
    }
  }
  ~Exchange() {
    // The check runs once, when the outermost exchange ends, so AfterUnanswered sees the task that
    // opened the whole span, not a nested one.
    if (--m_protocol.m_exchange_depth == 0 && m_protocol.m_unanswered) {
      m_protocol.AfterUnanswered(m_protocol.m_exchange_task);
    }
  }
  Exchange(const Exchange&) = delete;
  Exchange& operator=(const Exchange&) = delete;

 private:
  DeviceProtocol& m_protocol;
};

bool DeviceProtocol::Send(Report& report, bool waitReply) {
  // After an earlier command of the same exchange went unanswered, this fails at once without
  // touching the link.
  if (m_unanswered) return false;
  if (m_link.Manager().SendCommand(std::span<unsigned char, kReportLength>(report.data(), kReportLength), waitReply)) {
    return true;
  }
  // Set only here. It stays set until the next outermost Exchange clears it, and the trace shows
  // byte 1 (command) and byte 5 (item).
  m_unanswered = true;
  ORVEK_TRACE("command %02x item %02x got no answer: the rest of the task is not sent", report[1], report[5]);
  return false;
}

void DeviceProtocol::AfterUnanswered(DeviceTask task) {
  // With no device present the silence is expected, so neither the silent flag nor a refresh is
  // set up.
  if (!m_link.IsPresent()) return;  // nothing was there to answer
  m_silent.store(true);
  if (SendsSettings(task)) m_unsent.store(true);
  // Tells the link only while it still counts the mouse as reachable, and passes the connection
  // byte of the last read.
  if (m_link.IsReachable()) m_link.OnMouseNotReachable(m_connection.load());
  // An unanswered refresh task does not queue another AfterUnplug, so a silent device does not
  // cause endless refreshes.
  const bool refreshed = task == DeviceTask::AfterPlug || task == DeviceTask::AfterUnplug ||
                         task == DeviceTask::AfterModelSwitch;
  ORVEK_TRACE("the device stopped answering (%d)%s", TaskCode(task), refreshed ? "" : "; refreshing the devices");
  if (!refreshed) m_link.QueueDeviceTask(DeviceTask::AfterUnplug);
}

int DeviceProtocol::ActiveProfile() {
  return m_store.GetActiveProfile();
}

int DeviceProtocol::ConfigInt(int profile, const std::wstring& key) {
  return m_store.GetConfigInt(profile, key);
}

void DeviceProtocol::RefreshProfiles() {
  // SetUpProfiles returns the active profile. Zero or a negative value means there is none, and
  // the view keeps what it shows.
  const int profile = m_store.SetUpProfiles();
  if (profile <= 0) return;
  std::wstring name;
  m_store.GetProfileName(profile, name);
  m_view.SetCurrentProfile(profile, name);
}

void DeviceProtocol::RefreshPages() {
  m_view.RefreshKeyPage();
  m_view.RefreshMacroPage();
  m_view.RefreshPerformancePage();
  if (HasLighting()) m_view.RefreshLightingPage();
}

// ---- tasks ----

void DeviceProtocol::RunDeviceTask(DeviceTask task) {
  // This is the task's outermost exchange. A body below it that misses a reply makes every later
  // Send of the task fail at once, and this task code decides what AfterUnanswered does.
  Exchange exchange(*this, task);
  // (A factory reset still runs: it closes the wait dialog the user is looking at.)
  if (m_silent.load() && !m_link.IsReachable() && SendsSettings(task) && task != DeviceTask::FactoryReset) {
    // The settings are stored; they go out when the device answers again.
    m_unsent.store(true);
    // A task is skipped only while the device is marked silent and the link also reports it
    // unreachable. Reads and checks still run, so a later successful read can clear the silence.
    ORVEK_TRACE("device not answering: %d kept for later", TaskCode(task));
    return;
  }
  switch (task) {
    case DeviceTask::InitialRead:
      InitialRead();
      return;
    case DeviceTask::AfterPlug:
      // AfterPlug waits longer and ends with InitialRead, which reads only if no data has been
      // loaded yet.
      ReadAfterRefresh(kAfterPlugMs, true);
      return;
    case DeviceTask::AfterUnplug:
      ReadAfterRefresh(kAfterUnplugMs, false);
      return;
    case DeviceTask::AfterModelSwitch:
      // The main window has run the device refresh already.
      m_connection.store(0);
      if (m_link.IsReachable()) {
        RefreshProfiles();
        m_view.RefreshPerformancePage();
        ReadAllDeviceData();
        RefreshPages();
      }
      return;
    case DeviceTask::WriteAll:
      WriteAllSettings();
      return;
    case DeviceTask::WriteMacros:
      WriteMacroImage();
      return;
    case DeviceTask::WriteKeys:
      WriteKeyAssignments();
      return;
    case DeviceTask::Lighting:
      return;  // the shipped models take no lighting command
    case DeviceTask::RestoreDefaults:
      // The selector is the main window's, set before it queues task 20.
      RestoreDefaults(m_reset_selector.load());
      return;
    case DeviceTask::FactoryReset:
      FactoryReset();
      plat::Sleep(kWaitDialogPauseMs);
      m_view.CloseWaitDialog();
      plat::Sleep(kWaitDialogPauseMs);
      return;
    case DeviceTask::CatalogCheckMouseFirmware:
    case DeviceTask::CatalogCheckReceiverFirmware:
    case DeviceTask::CatalogCheckMouseFirmwareSilent:
    case DeviceTask::CatalogCheckReceiverFirmwareSilent:
      RunFirmwareCheck(task);
      return;
    case DeviceTask::ServerCheckSoftware:
    case DeviceTask::ServerCheckMouseFirmware:
    case DeviceTask::ServerCheckReceiverFirmware:
    case DeviceTask::ServerCheckMouseFirmwareSilent:
    case DeviceTask::ServerCheckReceiverFirmwareSilent:
    case DeviceTask::DownloadSoftware:
    case DeviceTask::DownloadMouseFirmware:
    case DeviceTask::DownloadReceiverFirmware:
      RunServerTask(task);
      return;
    default:
      // Tasks 10..17 each write only their one item, taken from the stored values.
      if (const int item = ItemOfTask(task); item != 0) WriteSetting(item);
      return;  // other codes have no body here
  }
}

void DeviceProtocol::InitialRead() {
  // Runs once until ClearDataLoaded. The mark is set after the read whatever ReadAllDeviceData
  // returned.
  if (m_data_loaded.load() || !m_link.IsReachable()) return;
  RefreshProfiles();
  ReadAllDeviceData();
  RefreshPages();
  m_data_loaded.store(true);
}

void DeviceProtocol::ReadAfterRefresh(unsigned waitMs, bool thenInitialRead) {
  plat::Sleep(waitMs);
  // While firmware is flashed the device leaves the bus and comes back on purpose: the flashing
  // reads it again when it is done, so neither the refresh nor a read of the old state happens.
  if (m_link.IsBusy()) return;
  // Forgets the connection byte and lets the link set the device state again before anything is
  // read.
  m_connection.store(0);
  m_link.SetDeviceState();
  if (m_link.IsReachable()) {
    RefreshProfiles();
    ReadAllDeviceData();
    RefreshPages();
  }
  // After a plug the initial read follows, but InitialRead returns at once when data is already
  // loaded.
  if (thenInitialRead) InitialRead();
}

// ---- firmware check ----

void DeviceProtocol::RunFirmwareCheck(DeviceTask task) {
  const DeviceCatalog* catalog = m_catalog.load();
  if (catalog == nullptr) return;
  const bool receiver =
      task == DeviceTask::CatalogCheckReceiverFirmware || task == DeviceTask::CatalogCheckReceiverFirmwareSilent;
  // Copied under the lock. The mouse version stays empty while it is still the initial default
  // text, and the receiver's is empty when no receiver answered.
  std::wstring version;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    if (receiver) {
      version = m_receiver_firmware;
    } else if (m_mouse_firmware_read) {
      version = m_mouse_firmware;
    }
  }
  const FirmwareCheck::Outcome outcome = m_firmware_check.Run(task, *catalog, m_link.GetDeviceType(), version);
  // An outcome with post unset leaves the view untouched.
  if (outcome.post) m_view.PostFirmwareCheckResult(outcome.target, outcome.code);
}

void DeviceProtocol::RunServerTask(DeviceTask task) {
  ServerUpdate* server = m_server.load();
  if (server == nullptr) return;
  ServerUpdate::Versions versions;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_mouse_firmware_read) versions.mouse = m_mouse_firmware;
    versions.receiver = m_receiver_firmware;
  }
  // Without a catalog the software version keeps its default.
  if (const DeviceCatalog* catalog = m_catalog.load()) versions.software = catalog->SoftwareVersion();
  // Progress is reported against the receiver only for the receiver download. Every other server
  // task reports its progress as the mouse.
  const int target = task == DeviceTask::DownloadReceiverFirmware ? firmware_target::kReceiver : firmware_target::kMouse;
  const FirmwareCheck::Outcome outcome = server->Run(task, m_link.GetDeviceType(), versions,
                                                     [this, target](int percent) { m_view.ShowUpdateProgress(target, percent); });
  if (outcome.post) m_view.PostFirmwareCheckResult(outcome.target, outcome.code);
}

// ---- read status sequence ----

bool DeviceProtocol::ReadAllDeviceData() {
  // This has its own exchange, so a direct call such as CameOnline's still gets the unanswered
  // handling. Inside a task it nests, and the task decides.
  Exchange exchange(*this, DeviceTask::InitialRead);
  Report reply{};
  bool answered = false;
  for (int attempt = 0; attempt < kStatusAttempts; ++attempt) {
    reply = MakeCommand(cmd::kReadStatus);
    // A report that does not echo the command (a late reply to something else) is no status.
    answered = Send(reply, true) && IsReplyTo(reply, cmd::kReadStatus);
    // A reply is accepted only when both version bytes, 9 and 10, are nonzero. Otherwise the read
    // is repeated up to kStatusAttempts times, kStatusRetryMs apart.
    if (answered && reply[9] != 0 && reply[10] != 0) break;
    if (m_unanswered) break;  // no answer at all: asking again would only wait again
    ORVEK_TRACE("status read %d of %d: %s", attempt + 1, kStatusAttempts,
                answered ? "no firmware version yet" : "not a status reply");
    if (attempt + 1 < kStatusAttempts) plat::Sleep(kStatusRetryMs);
  }
  // Fails when no status reply came or its version bytes are both zero. The mouse version then
  // counts as unread again.
  if (!answered || (reply[9] == 0 && reply[10] == 0)) {
    {
      std::lock_guard<std::mutex> guard(m_lock);
      m_mouse_firmware_read = false;
    }
    m_link.OnMouseNotReachable(m_connection.load());
    return false;
  }

  const DeviceStatusBlock status = DeviceStatusBlock::Parse(reply);
  {
    std::lock_guard<std::mutex> guard(m_lock);
    // Copied before the reachable check, so a reply saying the mouse cannot be reached still
    // updates the remembered bytes and the connection byte.
    std::copy(reply.begin() + 5, reply.begin() + 15, m_status.begin());
  }
  m_connection.store(status.connection);
  // A byte 12 of zero means something answered but the mouse cannot be reached, so no battery,
  // version or settings are taken.
  if (status.reachable == 0) {
    {
      std::lock_guard<std::mutex> guard(m_lock);
      m_mouse_firmware_read = false;
    }
    m_link.OnMouseNotReachable(status.connection);
    return false;
  }

  m_battery.store(status.battery);
  m_charging.store(status.charging);
  m_view.SetBattery(status.charging, status.battery);
  m_view.SetDeviceBattery(m_link.GetDeviceType(), status.charging, status.battery);
  // For example, byte 10 = 0x12 and byte 9 = 3 give "1.2.3".
  const std::wstring mouseVersion = FirmwareVersionText(status.fw_major_minor, status.fw_patch);
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_mouse_firmware = mouseVersion;
    m_mouse_firmware_read = true;
  }
  m_view.SetMouseVersionLabel(VersionLabel(device_text::kMouseFirmware, mouseVersion));
  // Shows the bare caption until the receiver read below succeeds, so no earlier receiver version
  // stays on screen.
  m_view.SetReceiverVersionLabel(plat::LanText(device_text::kReceiverFirmware));

  // A full status reply ends the silence that AfterUnanswered set.
  m_silent.store(false);
  // exchange clears the flag in the same step, so one period of silence queues one WriteAll.
  if (m_unsent.exchange(false)) {
    // Settings were stored while the device did not answer: the store holds what the user
    // chose, so it goes to the device instead of the device's old values into the store.
    ORVEK_TRACE("the device answers again: sending the settings stored meanwhile");
    m_link.QueueDeviceTask(DeviceTask::WriteAll);
  } else {
    StoreStatus(status);
  }
  // Recorded so that a later stage notification for this same stage is ignored.
  m_stage_shown.store(status.dpi_index);

  {
    std::lock_guard<std::mutex> guard(m_lock);
    // Cleared before asking, so a failed or absent receiver reply leaves it empty.
    m_receiver_firmware.clear();
  }
  Report receiver = MakeCommand(cmd::kReadReceiverVersion);
  // Byte 5 must be 1. Byte 10 is then passed as the major-minor byte and byte 9 as the patch, the
  // same order as the mouse's.
  if (Send(receiver, true) && IsReplyTo(receiver, cmd::kReadReceiverVersion) && receiver[5] == 1) {
    const std::wstring version = FirmwareVersionText(receiver[10], receiver[9]);
    {
      std::lock_guard<std::mutex> guard(m_lock);
      m_receiver_firmware = version;
    }
    m_view.SetReceiverVersionLabel(VersionLabel(device_text::kReceiverFirmware, version));
  }
  Report after = MakeCommand(cmd::kAfterReceiverVersion);
  // The results of both commands are ignored. After an unanswered command they fail at once in
  // Send.
  Send(after, true);
  Report after2 = MakeCommand(cmd::kAfterReceiverVersion2);
  Send(after2, true);

  // A connection byte of 3 queues the mouse checks and any other value queues the receiver checks,
  // the server check before the catalog check in both cases.
  if (status.connection == kConnectionOtherKind) {
    m_link.QueueDeviceTask(DeviceTask::ServerCheckMouseFirmwareSilent);
    m_link.QueueDeviceTask(DeviceTask::CatalogCheckMouseFirmwareSilent);
  } else {
    m_link.QueueDeviceTask(DeviceTask::ServerCheckReceiverFirmwareSilent);
    m_link.QueueDeviceTask(DeviceTask::CatalogCheckReceiverFirmwareSilent);
  }
  // The macro image is queued after every read that succeeds, behind the checks.
  m_link.QueueDeviceTask(DeviceTask::WriteMacros);
  return true;
}

void DeviceProtocol::StoreStatus(const DeviceStatusBlock& s) {
  const int profile = ActiveProfile();
  // With no active profile nothing is stored. All kMaxStages DPI values are written, whatever the
  // stage count is.
  if (profile <= 0) return;
  for (int stage = 0; stage < dpi::kMaxStages; ++stage) {
    m_store.SetConfigInt(profile, DpiValueKey(stage), s.dpi[static_cast<std::size_t>(stage)]);
  }
  m_store.SetConfigInt(profile, config_key::kReportRate, s.report_rate);
  m_store.SetConfigInt(profile, config_key::kReportFlag, s.report_flag);
  m_store.SetConfigInt(profile, config_key::kScrollFlag, s.scroll_flag);
  m_store.SetConfigInt(profile, config_key::kLiftOff, s.liftoff_height);
  m_store.SetConfigInt(profile, config_key::kSensorFlag, s.sensor_flag);
  m_store.SetConfigInt(profile, config_key::kHighSpeed, s.highspeed_mode);
  m_store.SetConfigInt(profile, config_key::kDebounce, s.button_respondtime);
  m_store.SetConfigInt(profile, config_key::kLightSleep, s.light_sleep);
  m_store.SetConfigInt(profile, config_key::kDeepSleep, s.deep_sleep);
}

// ---- writes ----

bool DeviceProtocol::WriteSetting(int item) {
  // Uses WriteAll as its exchange task, so a direct call that misses a reply is handled as a
  // settings write.
  Exchange exchange(*this, DeviceTask::WriteAll);
  const int profile = ActiveProfile();
  const std::optional<Report> report =
      BuildSettingReport(item, [&](const std::wstring& key) { return ConfigInt(profile, key); });
  if (!report) return false;
  Report frame = *report;
  return Send(frame, true);
}

void DeviceProtocol::WriteAllSettings() {
  Exchange exchange(*this, DeviceTask::WriteAll);
  // The stage table first: item 0x01 carries one stage, so every other stage of the count is
  // sent as the current one in turn and the real current stage comes last.  Otherwise only one
  // stage of a newly chosen profile would reach the mouse and the next read would put the
  // mouse's other stages over the stored ones.
  const int profile = ActiveProfile();
  // Example: with count 4 and current stage 1, stages 0, 2 and 3 are sent in the loop and stage 1
  // goes last through WriteSetting.
  const int count = dpi::ClampCount(ConfigInt(profile, config_key::kDpiCount));
  const int current = dpi::ClampIndex(ConfigInt(profile, config_key::kDpiIndex), count);
  for (int stage = 0; stage < count; ++stage) {
    if (stage == current) continue;
    Report r = BuildDpiReport(count, stage, dpi::ClampValue(ConfigInt(profile, DpiValueKey(stage))));
    // Replies are not checked. Once a command goes unanswered, the remaining sends fail at once.
    Send(r, true);
  }
  WriteSetting(cmd::kItemDpi);
  for (int item : {cmd::kItemReportRate, cmd::kItemSensor, cmd::kItemDebounce, cmd::kItemScroll, cmd::kItemLiftOff,
                   cmd::kItemHighSpeed, cmd::kItemSleep}) {
    WriteSetting(item);
  }
  WriteKeyAssignments();
  // Models with lighting, or any model when there is no catalog, get a fixed pause after the whole
  // write.
  if (HasLighting()) plat::Sleep(kAfterWriteAllWithLightingMs);
}

namespace {

MacroImage BuildImage(SettingsStore& store) {
  std::vector<MacroData> macros;
  store.ListMacros(macros);
  // Event lists are read only for the first kTableEntries macros. Build gets every macro, with the
  // possibly shorter event list.
  std::vector<std::vector<MacroItem>> events(std::min(macros.size(), MacroImage::kTableEntries));
  for (std::size_t i = 0; i < events.size(); ++i) store.ListMacroItems(macros[i].macro_id, events[i]);
  return MacroImage::Build(macros, events);
}

}  // namespace

bool DeviceProtocol::WriteKeyAssignments() {
  Exchange exchange(*this, DeviceTask::WriteKeys);
  std::vector<KeyMacroData> assignments;
  m_store.ListKeyMacros(ActiveProfile(), assignments);
  // A button plays a macro by its place in the image, so the image decides which macros can
  // be played.
  std::vector<int> placed;
  // The image is built only when some key plays a macro. Otherwise placed stays empty.
  if (std::any_of(assignments.begin(), assignments.end(),
                  [](const KeyMacroData& a) { return a.macro_type == static_cast<int>(KeyFunctionType::Macro); })) {
    placed = BuildImage(m_store).PlacedIds();
  }
  Report report = BuildKeyAssignmentReport(assignments, placed);
  return Send(report, true);
}

bool DeviceProtocol::WriteMacroImage() {
  Exchange exchange(*this, DeviceTask::WriteMacros);
  const MacroImage image = BuildImage(m_store);
  bool all = true;
  // Chunks splits the image's byte count into offset and length pairs. Each chunk is sent and
  // followed by a pause.
  for (const MacroImage::Chunk& chunk : MacroImage::Chunks(image.Bytes().size())) {
    Report report = BuildMacroChunk(image.Bytes(), chunk.offset, chunk.length);
    // Send fails only when the exchange has gone unanswered, so a false here is always followed by
    // the break below.
    if (!Send(report, true)) all = false;
    if (m_unanswered) break;  // the device stopped answering: no pauses for chunks not sent
    plat::Sleep(kMacroChunkPauseMs);
  }
  return all;
}

void DeviceProtocol::RestoreDefaults(int selector) {
  Exchange exchange(*this, DeviceTask::RestoreDefaults);
  // The DPI page asks the device to restore its defaults without waiting for a reply. The key and
  // lighting pages only redraw from the store, and any other selector does nothing.
  if (selector == kResetDpiPage) {
    Report report = BuildRestoreReport(cmd::kRestoreDpiDefaults);
    Send(report, false);
  } else if (selector == kResetKeyPage || selector == kResetLightingPage) {
    RefreshPages();
  }
}

void DeviceProtocol::FactoryReset() {
  Exchange exchange(*this, DeviceTask::FactoryReset);
  Report report = BuildRestoreReport(cmd::kFactoryReset);
  // No reply is awaited; a fixed wait follows before the profiles are set up and the device is
  // read again.
  Send(report, false);
  plat::Sleep(kFactoryResetWaitMs);
  RefreshProfiles();
  ReadAllDeviceData();
  RefreshPages();
}

// ---- notifications ----

void DeviceProtocol::CameOnline() {
  // The device type is set before the read, because the battery view of the read is keyed by
  // GetDeviceType.
  m_link.SetCurDeviceType();
  ReadAllDeviceData();
  RefreshPages();
  // Only the receiver's server check is queued here. ReadAllDeviceData queues its own checks as
  // well when it succeeds.
  m_link.QueueDeviceTask(DeviceTask::ServerCheckReceiverFirmwareSilent);
}

void DeviceProtocol::HandleNotification(const unsigned char* report, int devType) {
  // A null report or a report that is not a notification is ignored before any exchange is opened.
  if (report == nullptr || report[1] != cmd::kNotification) return;
  // Work started by a notification runs as one exchange under the InitialRead code.
  Exchange exchange(*this, DeviceTask::InitialRead);
  const int selected = m_link.GetDeviceType();
  // A device type of 0 means no model is selected, so no report counts as coming from the selected
  // mouse.
  const bool fromSelected = selected != 0 && devType == selected;
  const int value1 = report[6];
  const int value2 = report[7];
  switch (report[5]) {
    case cmd::kEventOnline:
    case cmd::kEventOnline2:
      CameOnline();
      return;
    case cmd::kEventDpiStage: {
      // A stage the mouse cannot have is no stage change.
      if (!fromSelected || value1 == m_stage_shown.load()) return;
      const int profile = ActiveProfile();
      // With a stage count of 4, a reported stage of 4 or higher is dropped. An accepted stage
      // becomes the profile's index and is shown with its stored DPI divided by 50, so 1600 shows
      // as 32.
      if (value1 >= dpi::ClampCount(ConfigInt(profile, config_key::kDpiCount))) return;
      m_stage_shown.store(value1);
      m_store.SetConfigInt(profile, config_key::kDpiIndex, value1);
      m_view.ShowDpiStage(value1, ConfigInt(profile, DpiValueKey(value1)) / 50);
      return;
    }
    case cmd::kEventBattery:
      // A battery value of 0 is not taken as a reading. A report from the selected mouse while the
      // link sees it as unreachable first triggers a full read.
      if (fromSelected && value1 != 0) {
        if (!m_link.IsReachable()) CameOnline();
        m_battery.store(value1);
        m_charging.store(value2);
        m_view.SetBattery(value2, value1);
      }
      // The selected mouse's entry always shows the remembered values, so a report with battery 0
      // repeats the last reading.
      if (fromSelected) {
        m_view.SetDeviceBattery(devType, m_charging.load(), m_battery.load());
      } else if (value1 != 0) {
        // Another model's mouse: its own values, not the selected mouse's.
        m_view.SetDeviceBattery(devType, value2, value1);
      }
      return;
    case cmd::kEventHostAction:
      // Only a nonzero action that IsHostExecuted accepts is passed on, with value2 as its
      // argument.
      if (fromSelected && value1 != 0 && IsHostExecuted(value1)) m_view.PerformHostAction(value1, value2);
      return;
    default:
      return;
  }
}
